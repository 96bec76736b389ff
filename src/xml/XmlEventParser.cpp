/*
 * Bridges Expat's C callbacks to virtual methods. Create allocates an Expat parser, stores this
 * object as its user data and installs the unknown-encoding handler. The Enable calls then
 * register XmlEventCallbacks' static functions, which cast Expat's 16-bit text to char16_t and
 * forward it to the On hooks. Parse, ParseBuffer and ParseFile all pass bytes through Parse to
 * XML_Parse, and the hooks run inside that call. Create must come first: until it has succeeded,
 * each call returns false, null or 0, or does nothing.
 */
#include "xml/XmlEventParser.h"

#include "xml/SingleByteEncodings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <expat.h>
#include <memory>
#include <string_view>

namespace quillan {

namespace {

// ParseFile reads in chunks of this size, and a read shorter than this marks the file's last
// chunk.
constexpr size_t kFileChunkSize = 4096;

// Expat's XML_Char is a 16-bit unsigned short in this build; the text is UTF-16 either way.
const char16_t* Wide(const XML_Char* text) {
    // The cast is sound because ExpatParser.cpp's static_assert makes XML_Char the size of
    // char16_t.
    return reinterpret_cast<const char16_t*>(text);
}

const char16_t** WideList(const XML_Char** list) {
    return reinterpret_cast<const char16_t**>(list);
}

// unique_ptr does not call its deleter on a null pointer, so fclose only ever sees a file that
// opened. The file is closed on every return from ParseFile.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// The static functions registered with Expat: each finds the parser object through Expat's user
// data and makes the virtual call.
class XmlEventCallbacks {
public:
    // userData is the pointer passed to XML_SetUserData in Create and Reset. For UnknownEncoding,
    // it is the handler data passed in EnableUnknownEncodingHandler.
    static XmlEventParser& Self(void* userData) { return *static_cast<XmlEventParser*>(userData); }

    static void XMLCALL StartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
        Self(userData).OnStartElement(Wide(name), WideList(attributes));
    }
    static void XMLCALL EndElement(void* userData, const XML_Char* name) {
        Self(userData).OnEndElement(Wide(name));
    }
    static void XMLCALL CharacterData(void* userData, const XML_Char* text, int length) {
        Self(userData).OnCharacterData(Wide(text), length);
    }
    static void XMLCALL ProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
        Self(userData).OnProcessingInstruction(Wide(target), Wide(data));
    }
    static void XMLCALL Comment(void* userData, const XML_Char* text) {
        Self(userData).OnComment(Wide(text));
    }
    static void XMLCALL StartCdataSection(void* userData) { Self(userData).OnStartCdataSection(); }
    static void XMLCALL EndCdataSection(void* userData) { Self(userData).OnEndCdataSection(); }
    static void XMLCALL Default(void* userData, const XML_Char* text, int length) {
        Self(userData).OnDefault(Wide(text), length);
    }
    // Expat calls convert only for map entries below -1. The table built by BuildSingleByteTable
    // holds none, so the converter fields stay null.
    static int XMLCALL UnknownEncoding(void* handlerData, const XML_Char* name, XML_Encoding* info) {
        SingleByteTable table;
        if (!Self(handlerData).OnUnknownEncoding(Wide(name), table)) {
            return XML_STATUS_ERROR;
        }
        // Expat's map has 256 ints, one per byte value, which is the same size as SingleByteTable.
        std::copy(table.begin(), table.end(), info->map);
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }
    static void XMLCALL StartNamespaceDecl(void* userData, const XML_Char* prefix, const XML_Char* uri) {
        Self(userData).OnStartNamespaceDecl(Wide(prefix), Wide(uri));
    }
    static void XMLCALL EndNamespaceDecl(void* userData, const XML_Char* prefix) {
        Self(userData).OnEndNamespaceDecl(Wide(prefix));
    }
    static void XMLCALL XmlDecl(void* userData, const XML_Char* version, const XML_Char* encoding,
                                int standalone) {
        // Expat gives -1 when the declaration says nothing about standalone: that is not "yes".
        Self(userData).OnXmlDecl(Wide(version), Wide(encoding), standalone == 1);
    }
    static void XMLCALL StartDoctypeDecl(void* userData, const XML_Char* name, const XML_Char* systemId,
                                         const XML_Char* publicId, int hasInternalSubset) {
        Self(userData).OnStartDoctypeDecl(Wide(name), Wide(systemId), Wide(publicId), hasInternalSubset != 0);
    }
    static void XMLCALL EndDoctypeDecl(void* userData) { Self(userData).OnEndDoctypeDecl(); }
};

XmlEventParser::XmlEventParser() = default;

XmlEventParser::~XmlEventParser() = default;

bool XmlEventParser::Create() {
    // Reset is virtual, so a subclass's per-document state is cleared here. The base part returns
    // at once because Destroy has just emptied parser_.
    Destroy();
    Reset();
    parser_ = ExpatParser::Create();
    if (!parser_) {
        return false;
    }
    // Expat hands this pointer to every callback, so the object must stay at this address while
    // the parser lives.
    XML_SetUserData(parser_.Get(), this);
    // Feeds in the common single-byte encodings parse instead of failing with "unknown encoding".
    EnableUnknownEncodingHandler(true);
    return true;
}

void XmlEventParser::Reset() {
    if (!parser_) {
        return;
    }
    // Expat's reset clears the handlers and the user data but keeps the unknown-encoding handler.
    XML_ParserReset(parser_.Get(), nullptr);
    // The user data is restored so later callbacks reach this object. Element, text and the other
    // handlers must be enabled again after each Reset.
    XML_SetUserData(parser_.Get(), this);
}

void XmlEventParser::Destroy() {
    parser_.Free();
}

// With count 0, the loop still runs once with an empty final piece, so Expat is told that the
// document ended.
bool XmlEventParser::Parse(const char* bytes, size_t count, bool isFinal) {
    if (!parser_) {
        return false;
    }
    // Expat takes an int length: a larger block goes in pieces, only the last one final.
    do {
        // For example, with count = INT_MAX + 10, the first piece is INT_MAX bytes and not final,
        // and the second is 10 bytes and carries isFinal.
        const size_t piece = std::min<size_t>(count, INT_MAX);
        const bool lastPiece = piece == count;
        if (XML_Parse(parser_.Get(), bytes, static_cast<int>(piece), lastPiece && isFinal) != XML_STATUS_OK) {
            return false;
        }
        bytes += piece;
        count -= piece;
    } while (count > 0);
    return true;
}

bool XmlEventParser::ParseFile(const std::string& path, std::string* error) {
    // Stores the reason only when error is non-null and always returns false, so each failure path
    // is a single return.
    const auto fail = [error](std::string reason) {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return false;
    };
    if (!parser_) {
        return fail("out of memory");
    }
    // The "e" mode letter asks glibc to open the file close-on-exec.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    const auto buffer = std::make_unique<char[]>(kFileChunkSize);
    for (;;) {
        const size_t count = std::fread(buffer.get(), 1, kFileChunkSize, file.get());
        // The read error is checked before parsing, so bytes from a failed read never reach Expat.
        if (std::ferror(file.get()) != 0) {
            return fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        // A 10000-byte file reads as 4096, 4096 and 1808 bytes, and the last read is final. A file
        // of exactly 8192 bytes needs a third read that returns 0, which Parse turns into an empty
        // final call.
        const bool isFinal = count < kFileChunkSize;
        if (!Parse(buffer.get(), count, isFinal)) {
            const char* reason = GetErrorString();
            // The line comes from Expat at the point of the error. "not well-formed" covers an
            // error code with no text.
            return fail("line " + std::to_string(GetCurrentLineNumber()) + ": " +
                        (reason != nullptr ? reason : "not well-formed"));
        }
        if (isFinal) {
            return true;
        }
    }
}

bool XmlEventParser::ParseBuffer(std::span<const uint8_t> buffer, bool isFinal) {
    return Parse(reinterpret_cast<const char*>(buffer.data()), buffer.size(), isFinal);
}

const char* XmlEventParser::GetErrorString() const {
    if (!parser_) {
        return nullptr;
    }
    return XML_ErrorString(XML_GetErrorCode(parser_.Get()));
}

void XmlEventParser::EnableElementHandler(bool enable) {
    if (parser_) {
        XML_SetElementHandler(parser_.Get(), enable ? XmlEventCallbacks::StartElement : nullptr,
                              enable ? XmlEventCallbacks::EndElement : nullptr);
    }
}

void XmlEventParser::EnableCharacterDataHandler(bool enable) {
    if (parser_) {
        XML_SetCharacterDataHandler(parser_.Get(), enable ? XmlEventCallbacks::CharacterData : nullptr);
    }
}

void XmlEventParser::EnableProcessingInstructionHandler(bool enable) {
    if (parser_) {
        XML_SetProcessingInstructionHandler(parser_.Get(),
                                            enable ? XmlEventCallbacks::ProcessingInstruction : nullptr);
    }
}

void XmlEventParser::EnableCommentHandler(bool enable) {
    if (parser_) {
        XML_SetCommentHandler(parser_.Get(), enable ? XmlEventCallbacks::Comment : nullptr);
    }
}

void XmlEventParser::EnableCdataSectionHandler(bool enable) {
    if (parser_) {
        XML_SetCdataSectionHandler(parser_.Get(), enable ? XmlEventCallbacks::StartCdataSection : nullptr,
                                   enable ? XmlEventCallbacks::EndCdataSection : nullptr);
    }
}

// XML_SetDefaultHandler also stops the expansion of internal entity references, which then reach
// the default handler as text. XML_SetDefaultHandlerExpand keeps that expansion.
void XmlEventParser::EnableDefaultHandler(bool enable, bool expandInternalEntities) {
    if (!parser_) {
        return;
    }
    const XML_DefaultHandler handler = enable ? XmlEventCallbacks::Default : nullptr;
    if (expandInternalEntities) {
        XML_SetDefaultHandlerExpand(parser_.Get(), handler);
    } else {
        XML_SetDefaultHandler(parser_.Get(), handler);
    }
}

void XmlEventParser::EnableUnknownEncodingHandler(bool enable) {
    if (parser_) {
        // The handler data is this object, which XmlEventCallbacks::UnknownEncoding receives as
        // handlerData, separate from the user data.
        XML_SetUnknownEncodingHandler(parser_.Get(), enable ? XmlEventCallbacks::UnknownEncoding : nullptr,
                                      enable ? this : nullptr);
    }
}

void XmlEventParser::EnableNamespaceDeclHandler(bool enable) {
    if (parser_) {
        XML_SetNamespaceDeclHandler(parser_.Get(), enable ? XmlEventCallbacks::StartNamespaceDecl : nullptr,
                                    enable ? XmlEventCallbacks::EndNamespaceDecl : nullptr);
    }
}

void XmlEventParser::EnableXmlDeclHandler(bool enable) {
    if (parser_) {
        XML_SetXmlDeclHandler(parser_.Get(), enable ? XmlEventCallbacks::XmlDecl : nullptr);
    }
}

void XmlEventParser::EnableDoctypeDeclHandler(bool enable) {
    if (parser_) {
        XML_SetDoctypeDeclHandler(parser_.Get(), enable ? XmlEventCallbacks::StartDoctypeDecl : nullptr,
                                  enable ? XmlEventCallbacks::EndDoctypeDecl : nullptr);
    }
}

uint64_t XmlEventParser::GetCurrentLineNumber() const {
    // Expat counts lines from 1, so 0 stands for having no parser.
    return parser_ ? static_cast<uint64_t>(XML_GetCurrentLineNumber(parser_.Get())) : 0;
}

// The base hooks ignore their events, so a subclass overrides only the events it enables.
void XmlEventParser::OnStartElement(const char16_t*, const char16_t**) {}

void XmlEventParser::OnEndElement(const char16_t*) {}

void XmlEventParser::OnCharacterData(const char16_t*, int) {}

void XmlEventParser::OnProcessingInstruction(const char16_t*, const char16_t*) {}

void XmlEventParser::OnStartCdataSection() {}

void XmlEventParser::OnEndCdataSection() {}

void XmlEventParser::OnDefault(const char16_t*, int) {}

// XmlEventCallbacks registers no external-entity handler, so Expat never reaches this through this
// class.
bool XmlEventParser::OnExternalEntityRef() {
    return false;
}

bool XmlEventParser::OnUnknownEncoding(const char16_t* name, SingleByteTable& map) {
    // A null encoding name is refused. Any other name gets the iconv-built table, or false when it
    // is not on the supported list.
    return name != nullptr && BuildSingleByteTable(std::u16string_view(name), map);
}

void XmlEventParser::OnStartNamespaceDecl(const char16_t*, const char16_t*) {}

void XmlEventParser::OnEndNamespaceDecl(const char16_t*) {}

void XmlEventParser::OnXmlDecl(const char16_t*, const char16_t*, bool) {}

void XmlEventParser::OnStartDoctypeDecl(const char16_t*, const char16_t*, const char16_t*, bool) {}

void XmlEventParser::OnEndDoctypeDecl() {}

void XmlEventParser::OnComment(const char16_t*) {}

} // namespace quillan
