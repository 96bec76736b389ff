#pragma once

#include "xml/ExpatParser.h"
#include "xml/SingleByteEncodings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quillan {

// The base of every streaming XML reader: owns one Expat parser, feeds it bytes from a file, a
// memory block or a buffer, and turns Expat's callbacks into virtual operations. Names, attribute
// values and text arrive as UTF-16; namespace processing is off, so names keep their prefixes.
// A parser object is used by one thread at a time; it is neither copied nor moved because Expat
// holds a pointer to it.
class XmlEventParser {
public:
    XmlEventParser();
    virtual ~XmlEventParser();
    XmlEventParser(const XmlEventParser&) = delete;
    XmlEventParser& operator=(const XmlEventParser&) = delete;

    // Destroy, Reset, then a new Expat parser with no encoding override. The encoding then comes
    // from the document's byte-order mark or declaration: Expat's own (UTF-8, UTF-16, ISO-8859-1,
    // US-ASCII) and the single-byte encodings of SingleByteEncodings.h. False when Expat could not
    // allocate a parser.
    virtual bool Create();
    // Makes the parser ready for a new document; subclasses call their parent's Reset first and
    // then clear their own per-document state.
    virtual void Reset();
    virtual void Destroy();
    // Hands the bytes to Expat; isFinal marks the document's last chunk. False when there is no
    // parser or Expat reports an error (callbacks already delivered have taken effect).
    virtual bool Parse(const char* bytes, size_t count, bool isFinal);
    // Parses the whole file (UTF-8 path) in 4096-byte chunks; false when it cannot be opened or
    // read, or does not parse. On failure *error, when given, says why: "cannot be read: <reason>"
    // or "line N: <Expat's text>".
    virtual bool ParseFile(const std::string& path, std::string* error = nullptr);
    virtual bool ParseBuffer(std::span<const uint8_t> buffer, bool isFinal);
    // Expat's text for the current error (for example "mismatched tag"), or null when there is no
    // parser or no text for the code.
    virtual const char* GetErrorString() const;

    // Each installs (true) or removes (false) Expat's callbacks for one kind of event; nothing
    // happens when there is no parser.
    virtual void EnableElementHandler(bool enable);
    virtual void EnableCharacterDataHandler(bool enable);
    virtual void EnableProcessingInstructionHandler(bool enable);
    virtual void EnableCommentHandler(bool enable);
    virtual void EnableCdataSectionHandler(bool enable);
    virtual void EnableDefaultHandler(bool enable, bool expandInternalEntities);
    virtual void EnableUnknownEncodingHandler(bool enable);
    virtual void EnableNamespaceDeclHandler(bool enable);
    virtual void EnableXmlDeclHandler(bool enable);
    virtual void EnableDoctypeDeclHandler(bool enable);

    // Where Expat stands in the document (1-based), for telling the user where a document broke.
    uint64_t GetCurrentLineNumber() const;

protected:
    // The attribute list is Expat's: name and value pointers alternating, ended by a null pointer,
    // values with XML's own entities and character references resolved.
    virtual void OnStartElement(const char16_t* name, const char16_t** attributes);
    virtual void OnEndElement(const char16_t* name);
    // The text is not terminated; length counts UTF-16 units.
    virtual void OnCharacterData(const char16_t* text, int length);
    virtual void OnProcessingInstruction(const char16_t* target, const char16_t* data);
    virtual void OnStartCdataSection();
    virtual void OnEndCdataSection();
    virtual void OnDefault(const char16_t* text, int length);
    virtual bool OnExternalEntityRef();
    // Fills the byte-to-character map of an encoding Expat does not know itself (-1 for bytes
    // that are not characters); the base answers for the single-byte encodings of
    // SingleByteEncodings.h and refuses every other.
    virtual bool OnUnknownEncoding(const char16_t* name, SingleByteTable& map);
    virtual void OnStartNamespaceDecl(const char16_t* prefix, const char16_t* uri);
    virtual void OnEndNamespaceDecl(const char16_t* prefix);
    // The encoding is null when the declaration names none; standalone is true only for "yes".
    virtual void OnXmlDecl(const char16_t* version, const char16_t* encoding, bool standalone);
    virtual void OnStartDoctypeDecl(const char16_t* name, const char16_t* systemId, const char16_t* publicId,
                                    bool hasInternalSubset);
    virtual void OnEndDoctypeDecl();
    virtual void OnComment(const char16_t* text);

private:
    friend class XmlEventCallbacks;

    ExpatParser parser_;
};

} // namespace quillan
