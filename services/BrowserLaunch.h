// Opening a web address in a browser outside the tool.
#pragma once

// Asks the shell to open the URL; when the default handler refuses (with any
// code but "file not found"), tries "iexplore.exe" and then rundll32's URL
// handler. Returns whether one of them was started (not whether a page
// showed: the browser is a program of its own).
bool OpenUrlInBrowser(const wchar_t* url);
