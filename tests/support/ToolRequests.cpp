/*
 * Turns the JSON array of requests the tools server recorded into views a test compares: each
 * usage report's form parts, one part's value, "state/data" strings, and GET paths with their
 * User-Agent. Each function walks the array front to back, so results keep arrival order.
 */
#include "support/ToolRequests.h"

namespace kestrova::test {

std::vector<FormParts> EventReports(const Json::Value& received)
{
    std::vector<FormParts> reports;
    for (const Json::Value& request : received) {
        // Requests with any other path are skipped, whatever their method.
        if (request["path"].asString() != "/Api/saveToolLog")
            continue;
        FormParts parts;
        for (const Json::Value& part : request["parts"])
            parts.emplace_back(part[0].asString(), part[1].asString());
        reports.push_back(std::move(parts));
    }
    return reports;
}

std::string PartValue(const FormParts& parts, const std::string& name)
{
    for (const auto& [partName, value] : parts) {
        // When a name appears twice, the first part wins.
        if (partName == name)
            return value;
    }
    return "<missing>";
}

std::vector<std::string> ReportedEvents(const Json::Value& received)
{
    std::vector<std::string> events;
    for (const FormParts& report : EventReports(received))
        events.push_back(PartValue(report, "state") + "/" + PartValue(report, "data"));
    return events;
}

std::vector<std::string> ReceivedGets(const Json::Value& received)
{
    std::vector<std::string> gets;
    for (const Json::Value& request : received) {
        // A request without a User-Agent header gives an empty string after the space, since a
        // missing member reads as null.
        if (request["method"].asString() == "GET")
            gets.push_back(request["path"].asString() + " " + request["headers"]["User-Agent"].asString());
    }
    return gets;
}

} // namespace kestrova::test
