#include "app/ProgressObject.h"

#include "services/TextConversion.h"

#include <json/value.h>
#include <json/writer.h>

#include <memory>
#include <sstream>

std::wstring BuildProgressObject(unsigned percent, const std::wstring& tip)
{
    // jsoncpp keeps an object's members sorted by name, which puts
    // "progress_tip" before "progress_value" as the page expects.
    Json::Value object(Json::objectValue);
    object["progress_tip"] = WideToAnsi(tip);
    object["progress_value"] = Json::UInt(percent);

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::ostringstream text;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(object, &text);
    return AnsiToWide(text.str());
}
