// The tool's usage events: the event codes (the record's state) and the
// detail texts (its data) that the tool records, named once. The server
// reads them as these exact texts.
#pragma once

// The main window has been created, before the page is loaded.
inline constexpr char kEventToolStarted[] = "0";
// The page asked for an install or an uninstall; the data says which.
inline constexpr char kEventUserRequest[] = "2";
// The main window closes after an install run has reached its end; recorded
// after kEventToolClosing.
inline constexpr char kEventInstallFinished[] = "5";
// The main window closes; the data is the tool's result code in decimal.
inline constexpr char kEventToolClosing[] = "6";

// The data of kEventUserRequest.
inline constexpr char kRequestInstall[] = "inst";
inline constexpr char kRequestUninstall[] = "uninst";
