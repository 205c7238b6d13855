// SPDX-License-Identifier: Apache-2.0
#pragma once
// A written remittance file read back with libxml2's XPath, the file's namespace as prefix "p".

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReadBack {
public:
    explicit ReadBack(std::string_view document)
        : doc_(xmlReadMemory(document.data(), static_cast<int>(document.size()), "remesa.xml",
                             nullptr, XML_PARSE_NONET)),
          context_(doc_ ? xmlXPathNewContext(doc_) : nullptr) {
        if (context_) {
            xmlXPathRegisterNs(context_, BAD_CAST "p",
                               BAD_CAST "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
        }
    }
    ~ReadBack() {
        if (context_) xmlXPathFreeContext(context_);
        if (doc_) xmlFreeDoc(doc_);
    }
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    bool parsed() const { return context_ != nullptr; }

    // The text of every node the path selects, in document order.
    std::vector<std::string> texts(const std::string& path) const {
        std::vector<std::string> result;
        if (!context_) return result;
        xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST path.c_str(), context_);
        if (found && found->nodesetval) {
            for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
                xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
                result.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(found);
        return result;
    }

    // The text of the one node the path selects; "<n nodes>" when it selects none or several.
    std::string text(const std::string& path) const {
        const std::vector<std::string> all = texts(path);
        return all.size() == 1 ? all.front() : "<" + std::to_string(all.size()) + " nodes>";
    }

    std::size_t count(const std::string& path) const { return texts(path).size(); }

private:
    xmlDocPtr doc_;
    xmlXPathContextPtr context_;
};

// "1035.00" read as 103500; -1 for anything but digits, a point and two decimals.
inline std::int64_t centsOf(std::string_view amount) {
    const std::size_t point = amount.find('.');
    if (point == std::string_view::npos || point == 0 || amount.size() - point != 3) return -1;
    std::int64_t cents = 0;
    for (std::size_t i = 0; i < amount.size(); ++i) {
        if (i == point) continue;
        if (amount[i] < '0' || amount[i] > '9') return -1;
        cents = cents * 10 + (amount[i] - '0');
    }
    return cents;
}
