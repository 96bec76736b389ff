#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// Sits in front of Expat for feeds: many feeds use HTML's named entities ("&nbsp;", "&eacute;")
// without declaring them, which XML forbids. The filter rewrites each such reference, in element
// text and attribute values, into the numeric reference of the same character ("&#160;"); XML's
// own five entities, names the document declares in its internal subset, names HTML does not
// know, and everything inside comments, CDATA sections, processing instructions and the document
// type declaration pass unchanged. It works on the bytes, chunk by chunk, holding back a reference
// cut by a chunk's end until the next chunk. UTF-16 documents (by byte-order mark or by a zero byte
// among the first two) pass through untouched.
class EntityFilter {
public:
    // Appends the filtered bytes of the next chunk to output.
    void Filter(std::string_view input, std::string& output);

    // The document has ended: appends what was held back.
    void Finish(std::string& output);

    // Ready for a new document.
    void Reset();

private:
    enum class State {
        Detect,
        PassThrough,
        Text,
        Reference,
        AfterLessThan,
        AfterBang,
        CommentOpen,
        Comment,
        CdataOpen,
        Cdata,
        ProcessingInstruction,
        Doctype,
        DoctypeQuoted,
        InternalSubset,
        InternalSubsetQuoted,
        InternalSubsetComment,
        EntityKeyword,
        EntityName,
    };

    // Runs one byte through the state machine; returns false when the byte must be looked at again
    // in the state it left behind (it ended a reference, or showed that markup was a plain tag).
    // Step hands the byte to the step of the construct being read; each step returns the same.
    bool Step(char byte);
    // Writes the byte unchanged; true.
    bool Keep(char byte);
    // Moves to the state, in which the byte is read again; false.
    bool ReadAgainIn(State state);
    // Text between markup: '&' starts a reference, which is held back until it ends; '<' may open
    // markup.
    bool StepText(char byte);
    // A reference being gathered, up to the longest name HTML knows.
    bool StepReference(char byte);
    // After "<" and "<!": a comment, CDATA section, processing instruction or document type
    // declaration may open; anything else was a tag, which holds nothing to rewrite.
    bool StepMarkupStart(char byte);
    // "<!-" must go on with '-', "<![" with "CDATA[", or the bytes were not markup after all.
    bool StepSectionOpening(char byte);
    // Inside a comment, CDATA section or processing instruction, where nothing is rewritten, until
    // the bytes that end it.
    bool StepSectionBody(char byte);
    // Counts the run of `closing` bytes ("--", "]]") before the '>' that ends a section, and moves
    // to `after` at that '>'.
    void CountClosingRun(char byte, char closing, State after);
    // The document type declaration outside its internal subset, quoted literals included.
    bool StepDoctype(char byte);
    // The internal subset, where '<' may begin an entity declaration or a comment.
    bool StepInternalSubset(char byte);
    // "<!ENTITY" and the name it declares; a parameter entity ("%") declares nothing a reference
    // can use.
    bool StepEntityDeclaration(char byte);
    // Writes the reference gathered so far, rewritten when it names an undeclared HTML entity.
    void EndReference(char byte);
    // Reads a reference that starts the input and ends within it, writing it as EndReference
    // would; returns the bytes read, or 0 when the input ends first.
    size_t RewriteReference(std::string_view input, std::string& output) const;
    // Writes "&name;", or the numeric references of the characters when name is an undeclared HTML
    // entity.
    void AppendReference(std::string_view name, std::string& output) const;
    bool IsDeclared(std::string_view name) const;

    State state_ = State::Detect;
    std::string detectBytes_;
    std::string reference_;
    std::string* output_ = nullptr;
    char quote_ = 0;
    int progress_ = 0; // characters of a keyword matched, or dashes / brackets seen in a row
    std::string entityName_;
    std::vector<std::string> declaredNames_;
};

} // namespace quillan
