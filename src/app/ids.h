#pragma once

namespace lexoran::app {

// Controls of the main window; tests and the command table speak of them by these numbers.
enum Control : int {
    kStatusLine = 1000,
    kButtonPanel = 1001,
    kFoundWords = 1004,
    kFirstCell = 1005,  // cells 1005 .. 1024, row by row
    kPlayHint = 1031,
    kToggleView = 1032,
    kShowHint = 1033,
    kAutoPlay = 1034,
    kScanSolve = 1035,
};

// Menu commands.
enum Command : int {
    kProgramOptions = 32771,
    kDictionaryEditor = 32772,
    kAbout = 32774,
    kHelpCenter = 32776,
    kInstructions = 32777,
    kBugReport = 32781,
    kTrayExit = 32782,
    kTrayShow = 32783,
    kRequestFeature = 32784,
    kRoomTopics = 32787,  // .. 32792 "50+": tabs 1 .. 6
    kRoomLast = 32792,
    kSystemAbout = 16,
    kMinimizeToTray = 43680,
};

}  // namespace lexoran::app
