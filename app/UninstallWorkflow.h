// Uninstalling: removing .NET Framework versions is left entirely to the
// external cleanup program, "cleanup_tool.exe", which the shell finds under
// that bare name in the current folder, beside the tool or on the search
// path. The tool does not wait for it or watch it.
#pragma once

// On the page's "Uninstall", on the UI thread: records the event "2" with
// "uninst", then starts "cleanup_tool.exe /Q". A missing or unstartable
// cleanup program fails silently; the event is recorded either way.
void RunUninstall();
