#pragma once

#include "classlist/FirstColumn.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <libxml/parser.h>
#include <list>
#include <optional>
#include <string>
#include <string_view>

// libxml2's SAX parser, for the XML parts of a zipped workbook: no network,
// no entity substitution, its own depth and size limits. Handlers see each
// element's and attribute's names as the parser reports them.
//
// liborcus has a SAX parser too, and whole-format filters for both kinds of
// workbook; none is used because, in 0.17 (Debian 12): the filters size each
// part from what the zip directory declares (gigabytes from a small file), and
// under fuzzing the filter crashes and the SAX parser aborts on assertions and
// reads past the end of its buffer (a cut-short attribute value, a character
// reference beyond U+10FFFF). Each reader (OdsWorkbook, XlsxWorkbook) says
// what its format's filter gets wrong besides. What is ours is the little of
// each format a list needs: the sheet list and the active sheet, and the cells
// of that sheet.
namespace XmlSax
{

struct Abort { // thrown from a handler to stop the parser
    FirstColumn::Failure failure;
};

// One element's or attribute's qualified name, as the parser reports it:
// handlers compare local names (prefixes vary between writers).
struct Element {
    std::string_view ns; // the prefix
    std::string_view name;
};
struct Attribute {
    std::string_view ns;
    std::string_view name;
    std::string_view value;
    bool transient; // the value lives only as long as the call
};

// What a handler may do; each overrides what it needs. An element's
// attributes come before it.
class Handler
{
public:
    void attribute(const Attribute &) { }
    void start_element(const Element &) { }
    void end_element(const Element &) { }
    void characters(std::string_view, bool) { }
};

// An element's attributes, which the handlers keep until the element comes.
struct Attributes {
    QList<Attribute> list;
    std::list<std::string> owned; // values the parser decoded into a buffer of its own (a list keeps them in place)
    void add(const Attribute &a);
    // The attribute's value; qualified: the name must carry a prefix (as r:id does).
    std::string_view value(std::string_view name, bool qualified = false) const;
    void clear();
};

// The number an attribute or cell value spells, or fallback.
qint64 toNumber(std::string_view s, qint64 fallback);
QString utf8(std::string_view s);

inline std::string_view view(const xmlChar *s)
{
    return s ? std::string_view(reinterpret_cast<const char *>(s)) : std::string_view();
}

// Runs libxml2's SAX parser over a part, calling the handler. False when the
// part is not well-formed XML. An Abort thrown by the handler stops the
// parser and is thrown again here, outside libxml2's C frames.
template <typename H> bool parse(const QByteArray &xml, H &handler)
{
    struct Adapter {
        H &handler;
        xmlParserCtxtPtr context = nullptr;
        std::optional<Abort> abort;
        void guard(const std::function<void()> &call)
        {
            if (abort)
                return;
            try {
                call();
            } catch (const Abort &a) {
                abort = a;
                xmlStopParser(context);
            }
        }
    } adapter { handler, nullptr, std::nullopt };

    xmlSAXHandler sax {};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void *user, const xmlChar *local, const xmlChar *prefix, const xmlChar *, int,
                             const xmlChar **, int count, int, const xmlChar **attributes) {
        auto *a = static_cast<Adapter *>(user);
        // The values stay valid until this call returns, so past the element too.
        a->guard([&] {
            for (int i = 0; i < count; ++i) {
                const xmlChar *const *at = attributes + 5 * i;
                a->handler.attribute({ view(at[1]), view(at[0]),
                    std::string_view(reinterpret_cast<const char *>(at[3]), size_t(at[4] - at[3])), false });
            }
            a->handler.start_element({ view(prefix), view(local) });
        });
    };
    sax.endElementNs = [](void *user, const xmlChar *local, const xmlChar *prefix, const xmlChar *) {
        auto *a = static_cast<Adapter *>(user);
        a->guard([&] { a->handler.end_element({ view(prefix), view(local) }); });
    };
    sax.characters = [](void *user, const xmlChar *text, int length) {
        auto *a = static_cast<Adapter *>(user);
        a->guard([&] {
            a->handler.characters(std::string_view(reinterpret_cast<const char *>(text), size_t(length)), true);
        });
    };
    sax.serror = [](void *, xmlErrorPtr) {};

    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, &adapter, nullptr, 0, nullptr);
    if (!context)
        return false;
    adapter.context = context;
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseChunk(context, xml.constData(), int(xml.size()), 1);
    bool ok = context->wellFormed && !adapter.abort;
    xmlFreeParserCtxt(context);
    if (adapter.abort)
        throw *adapter.abort;
    return ok;
}

} // namespace XmlSax
