// The last error of a failed call on a path.
#pragma once

#include <string>

namespace win32 {

// Sets the last error for a call on a (mapped, Linux) path that failed with
// errno `error`. A missing entry is ERROR_FILE_NOT_FOUND when its folder
// exists and ERROR_PATH_NOT_FOUND when the folder is missing too, which is how
// Windows tells the two apart; other errors map as ErrorFromErrno does.
void SetLastErrorForPath(int error, const std::string& linuxPath);

} // namespace win32
