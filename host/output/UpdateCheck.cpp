/*
 * Reads the input's time first and gives up at once when that fails; equal times count as up to
 * date.
 */
#include "output/UpdateCheck.h"

#include <system_error>

bool IsOutputUpToDate(const std::filesystem::path& input, const std::filesystem::path& output)
{
    std::error_code ec;
    const std::filesystem::file_time_type inputTime = std::filesystem::last_write_time(input, ec);
    if (ec)
        return false;
    const std::filesystem::file_time_type outputTime = std::filesystem::last_write_time(output, ec);
    return !ec && outputTime >= inputTime;
}
