// SPDX-License-Identifier: Apache-2.0
#include "tests/collection/support/PainSchema.h"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Loads the schema when a PainSchema is built and validates documents against it, returning
// libxml2's errors as text, where an empty string means valid. This callback receives as `into`
// the string that problems() registered and appends each error with its line.
void collect(void* into, xmlErrorPtr error) {
    auto* problems = static_cast<std::string*>(into);
    if (error && error->message) {
        *problems += "line " + std::to_string(error->line) + ": " + error->message;
    }
}

}  // namespace

PainSchema::PainSchema() {
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(CENTRO_PAIN_SCHEMA);
    if (parser) schema_ = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    // Ends the whole test program, since without a schema no document could be judged.
    if (!schema_) {
        std::fprintf(stderr, "cannot read the schema %s\n", CENTRO_PAIN_SCHEMA);
        std::abort();
    }
}

PainSchema::~PainSchema() { xmlSchemaFree(schema_); }

std::string PainSchema::problems(std::string_view document) const {
    std::string problems;
    xmlDocPtr doc =
        xmlReadMemory(document.data(), static_cast<int>(document.size()), "remesa.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // The parser's own messages are switched off, so this text is the sole report of a document
    // that cannot be parsed.
    if (!doc) return "not well-formed XML";
    xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(schema_);
    xmlSchemaSetValidStructuredErrors(validation, collect, &problems);
    const int result = xmlSchemaValidateDoc(validation, doc);
    xmlSchemaFreeValidCtxt(validation);
    xmlFreeDoc(doc);
    // A failure that reported no error must not return an empty string, which callers take for
    // valid.
    if (result != 0 && problems.empty()) problems = "invalid (code " + std::to_string(result) + ")";
    return problems;
}
