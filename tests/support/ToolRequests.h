// What the tool sent a tools server, read from the requests the server
// recorded (ToolsServer::ReceivedJson): its usage reports and its downloads.
#pragma once

#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrova::test {

// The User-Agent every installer download sends.
inline constexpr char kDownloadUserAgent[] = "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like "
                                             "Gecko) Chrome/46.0.2490.80 Safari/537.36 Holvane";

// The parts of one form, as (name, value), in the order they were sent.
using FormParts = std::vector<std::pair<std::string, std::string>>;

// The form of every usage report (POST "/Api/saveToolLog"), in arrival
// order.
std::vector<FormParts> EventReports(const Json::Value& received);

// The value of the form's part of that name, or "<missing>".
std::string PartValue(const FormParts& parts, const std::string& name);

// The state and data of every usage report, in arrival order, as
// "state/data".
std::vector<std::string> ReportedEvents(const Json::Value& received);

// The path of every GET request, in arrival order, each followed by a space
// and its User-Agent.
std::vector<std::string> ReceivedGets(const Json::Value& received);

} // namespace kestrova::test
