// The host bridge: static calls into the Android Java side (or the desktop host), and the native
// callbacks the Java side makes. A method that cannot be found makes its call do nothing.
#pragma once

#include <string>

namespace solvane {

class demoClass {
  public:
    static void KyrPromotion_ShowMoreButton();
    static void KyrPromotion_HideMoreButton();
    static void KyrPromotion_ShowHomeScreenPopup(bool show);
    static void My_LanguageCodeIs(int language);
    static void ShowFullScreenAd();
    static void Open_Share_Sheet();
    // The back key's last resort, with its log lines.
    static void getInstance();
    // The same host call without log lines, as the title's back key makes it.
    static void callGetInstance();

    static void OpenMorePage();
    static void Show_Banner();
    static void Hide_Banner();
    static void setMultiTouchOn(bool on);
    static void ShowAdColonyAd();
    static bool isAdcolonyAdAvailable();
    static void LoadKyrPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void ShowAdmobBanner(bool) {}
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static bool isValidForAdColonyAd() { return false; }
};

// Squeezes the running scene vertically to make room for a banner advertisement.
void ScaleMyView_Global();

} // namespace solvane
