#pragma once

#include <string>
#include <vector>

// The program with its window: single instance, start-up, message loop.
// files: the drawing to open (at most one; none shows the document list).
int RunGui(int argc, char** argv, const std::vector<std::string>& files);
