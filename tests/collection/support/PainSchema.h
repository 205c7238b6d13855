// SPDX-License-Identifier: Apache-2.0
#pragma once
// The schema of the remittance file (pain.008.001.02), loaded once, and the check of a document
// against it with libxml2.

#include <string>
#include <string_view>

#include <libxml/xmlschemas.h>

class PainSchema {
public:
    // The schema kept beside the file's writer; fails the program if it cannot be read.
    PainSchema();
    ~PainSchema();
    PainSchema(const PainSchema&) = delete;
    PainSchema& operator=(const PainSchema&) = delete;

    // Parses the document and validates it (xmlSchemaValidateDoc): empty when it is valid,
    // else what was wrong.
    std::string problems(std::string_view document) const;

private:
    xmlSchemaPtr schema_ = nullptr;
};
