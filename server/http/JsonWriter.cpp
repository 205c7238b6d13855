// SPDX-License-Identifier: Apache-2.0
#include "server/http/JsonWriter.h"

// Runs the name through a RapidJSON string writer once and keeps the quoted, escaped text for
// later copying.
JsonKey::JsonKey(std::string_view name) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    written_.assign(buffer.GetString(), buffer.GetSize());
}
