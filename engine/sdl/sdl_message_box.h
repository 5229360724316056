// The SDL dialog behind the engine's message box. initSdl installs it as the message box's presenter.
#pragma once

#include <string>

namespace eng {

void showSdlMessageBox(const std::string& text, const std::string& title);
void setMessageBoxDialogsEnabled(bool on);
// The SDL_Window the dialog belongs to (null when the window closes); without one no dialog is shown.
void setMessageBoxWindow(void* sdlWindow);

} // namespace eng
