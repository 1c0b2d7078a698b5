#pragma once

// Command ids the view handles or reports to the tool bar.
inline constexpr int kCmdOk = 1;
inline constexpr int kCmdGrid = 32776;
inline constexpr int kCmdSnap = 32777;
inline constexpr int kCmdZoomWindow = 32781;
inline constexpr int kCmdZoomAll = 32783;
inline constexpr int kCmdPromptDialog = 32817;
inline constexpr int kCmdPromptDefault = 32818;
inline constexpr int kCmdPromptCancel = 32819;
inline constexpr int kCmdObjectSnap = 32822;
inline constexpr int kCmdIntersectionSnap = 32823;
inline constexpr int kCmdSaveAs = 57604;
inline constexpr int kCmdExit = 57665;
