// The photo at the finish, as a child takes it: once the wedding bow crowns the hairstyle a camera button
// comes up next to the bride; pressed, the window flashes, the shutter sounds, and the finished bride
// without the buttons is saved as the shared picture and handed to the host's share sheet, like the
// title's share. Depends on the hair fixture, the share capture and the engine's files.
#include "hair_fixture.h"

#include "core/director.h"
#include "core/files.h"
#include "frame/effects.h"
#include "frame/share_capture.h"

#include <gtest/gtest.h>

using namespace hairtest;

namespace {

class FinishPhoto : public HairFixture {
  protected:
    // Style 1 played to the finish voice; the camera button has come up.
    void playToTheFinish() {
        style1ToWeddingBows();
        ASSERT_EQ(named("cameraButton"), nullptr) << "no camera before the finish";
        targetsBeforeTheFinish = targetBytes();
        carry(kWeddingBows[0], {388, 555}).release();
        step(2.1f);
        step(0.5f); // the button grows in
    }
    // The render targets' pixels the device holds.
    static size_t targetBytes() { return eng::Director::instance().renderDevice()->memoryUse().targets; }
    size_t targetsBeforeTheFinish = 0;
    eng::Node* camera() const { return named("cameraButton"); }
    std::string sharePath() const {
        return eng::FileUtils::instance().writablePath() + solvane::kSharePictureFile;
    }
    void finishShare() { step(float(solvane::kShareWaitFrames + 2) / 60); }
};

} // namespace

TEST_F(FinishPhoto, TheCameraTakesTheFinishedBrideWithoutTheButtons) {
    playToTheFinish();
    ASSERT_NE(camera(), nullptr);
    EXPECT_TRUE(onScreen(camera()));
    EXPECT_EQ(targetBytes(), targetsBeforeTheFinish) << "a target held for a photo not taken yet";
    // Next to the bride: right of her, inside the window and clear of the back button.
    const eng::Rect cam = testsupport::worldBox(camera()),
                    bride = testsupport::worldBox(sprite("hairSprite"));
    EXPECT_GT(cam.midX(), bride.midX());
    EXPECT_FALSE(cam.intersectsRect(testsupport::worldBox(named("backMenuItem"))));

    clearSounds();
    clearHostCalls();
    log.clear();
    driver().tap(testsupport::centreOf(camera()));
    ASSERT_NE(named("cameraFlash"), nullptr);
    EXPECT_TRUE(onScreen(named("cameraFlash"))) << "the window flashes";
    EXPECT_TRUE(heard("camera shutter.mp3"));
    // What the scene looks like with and without the buttons, right after the press.
    std::vector<eng::Node*> buttons = {named("backMenu"), named("cameraMenu"), named("cameraFlash")};
    const eng::Image withoutButtons = drawnWithout(buttons);
    const eng::Image withButtons = drawnWithout({named("cameraFlash")});
    buttons.push_back(sprite("hairSprite"));
    const eng::Image withoutHair = drawnWithout(buttons);
    EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 0)
        << "the sheet waits for the file";
    finishShare();

    const eng::Image photo = testsupport::readPng(sharePath());
    ASSERT_EQ(photo.width, 768);
    ASSERT_EQ(photo.height, 1024);
    const eng::Rect whole{0, 0, 768, 1024};
    EXPECT_EQ(testsupport::differingPixels(photo, withoutButtons, whole), 0);
    EXPECT_GT(testsupport::differingPixels(photo, withButtons, cam), 100) << "the camera is in the photo";
    EXPECT_GT(testsupport::differingPixels(photo, withButtons, testsupport::worldBox(named("backMenuItem"))),
              100)
        << "the back button is in the photo";
    EXPECT_GT(testsupport::differingPixels(photo, withoutHair, bride), 10000) << "the hairstyle is the photo";
    EXPECT_TRUE(log.contains("Image Captured Successfully"));
    EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 1);
    EXPECT_EQ(targetBytes(), targetsBeforeTheFinish) << "the photo's target kept after its file";
    EXPECT_TRUE(onScreen(camera())) << "the buttons are back";
    EXPECT_TRUE(onScreen(named("backMenuItem")));
    step(solvane::kFlashSeconds);
    EXPECT_EQ(named("cameraFlash"), nullptr) << "the flash is brief";
}

// The photo is drawn in the frames after the press, but the trace's target shown in it is taken as it
// was at the press: paint put into it meanwhile (a wide stroke over the bride) is not in the photo.
TEST_F(FinishPhoto, PaintAfterThePressIsNotInThePhoto) {
    playToTheFinish();
    auto* trace = dynamic_cast<eng::RenderTexture*>(named("traceTarget"));
    ASSERT_NE(trace, nullptr);
    driver().tap(testsupport::centreOf(camera()));
    const eng::Image atThePress =
        drawnWithout({named("backMenu"), named("cameraMenu"), named("cameraFlash")});
    auto paint = eng::LayerColor::create({200, 30, 120, 255}, {600, 800});
    paint->setPosition({80, 100});
    trace->begin();
    trace->drawNode(paint.get());
    trace->end();
    finishShare();
    const eng::Image photo = testsupport::readPng(sharePath());
    const eng::Rect whole{0, 0, 768, 1024};
    EXPECT_EQ(testsupport::differingPixels(photo, atThePress, whole), 0);
    // The flash is over by now.
    const eng::Image painted = drawnWithout({named("backMenu"), named("cameraMenu")});
    EXPECT_GT(testsupport::differingPixels(photo, painted, whole), 100000) << "the paint shows in the scene";
}

TEST_F(FinishPhoto, APressWhileThePhotoIsTakenIsIgnoredAndAMutedGameTakesItSilently) {
    solvane::music = 0;
    playToTheFinish();
    clearSounds();
    clearHostCalls();
    driver().tap(testsupport::centreOf(camera()));
    step(0.2f);
    driver().tap(testsupport::centreOf(camera()));
    finishShare();
    EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 1)
        << "one photo for two quick presses";
    EXPECT_FALSE(heard("camera shutter.mp3")) << "the shutter follows the sound switch";
    EXPECT_GT(testsupport::readPng(sharePath()).width, 0);

    step(1.0f);
    driver().tap(testsupport::centreOf(camera()));
    finishShare();
    EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 2)
        << "a later press takes another";
}

TEST_F(FinishPhoto, TheCameraHidesWithTheBackButtonWhileADecorationIsHeld) {
    playToTheFinish();
    auto held = finger().press(kWeddingBows[1]).moveTo({388, 500});
    EXPECT_FALSE(onScreen(camera()));
    held.release();
    EXPECT_TRUE(onScreen(camera()));
}
