#pragma once

// Command ids the view handles or reports to the tool bar.
inline constexpr int kCmdGrid = 32776;
inline constexpr int kCmdSnap = 32777;
inline constexpr int kCmdZoomWindow = 32781;
inline constexpr int kCmdZoomAll = 32783;
