/*
 * Streams XML bytes through a state machine that replaces named HTML entity references with
 * numeric character references, so an XML parser can read HTML entities it has no declarations
 * for. References to XML's five built-in entities and to entities declared in the document's
 * internal subset are left alone, as is everything inside comments, CDATA sections, processing
 * instructions and quoted doctype text. The first two bytes decide the mode, and input that looks
 * like UTF-16 passes through untouched. Filter takes chunks in order and copies plain runs and
 * whole in-chunk references directly, falling back to Step byte by byte, which carries a reference
 * cut by a chunk's end over to the next call; Finish flushes whatever is still held.
 */
#include "xml/EntityFilter.h"

#include "text/Html5Entities.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quillan {

namespace {

// The longest name HTML knows ("CounterClockwiseContourIntegral") has 31 characters.
constexpr size_t kLongestName = 32;

constexpr std::string_view kCdataOpening = "[CDATA[";
constexpr std::string_view kEntityKeyword = "<!ENTITY";

// Only ASCII letters and digits count, so '#' ends a reference at once and numeric references such
// as "&#160;" pass through unchanged.
bool IsNameCharacter(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

bool IsSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// XML's own five entities, which every XML parser resolves.
bool IsXmlEntity(std::string_view name) {
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

bool IsUtf16Start(unsigned char first, unsigned char second) {
    // A byte-order mark either way round, or a zero byte in either place, as ASCII text encoded in
    // UTF-16 has.
    return (first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE) || first == 0 ||
           second == 0;
}

// The position of the byte at or after start, or the end; found with memchr, whose speed matters
// for the long runs of text between references and tags.
size_t FindByte(std::string_view input, size_t start, char byte) {
    if (start >= input.size()) {
        return input.size();
    }
    const void* found = std::memchr(input.data() + start, byte, input.size() - start);
    return found != nullptr ? size_t(static_cast<const char*>(found) - input.data()) : input.size();
}

} // namespace

void EntityFilter::Reset() {
    // Declared names are cleared as well, so a filter reused for another document starts with
    // none.
    state_ = State::Detect;
    detectBytes_.clear();
    reference_.clear();
    quote_ = 0;
    progress_ = 0;
    entityName_.clear();
    declaredNames_.clear();
}

void EntityFilter::Filter(std::string_view input, std::string& output) {
    // Kept for Step and the helpers it calls, which write to it.
    output_ = &output;
    size_t position = 0;
    if (state_ == State::Detect) {
        // Up to two bytes are gathered across calls before the mode is chosen; a first chunk of
        // one byte produces no output yet.
        const size_t taken = std::min(input.size(), 2 - detectBytes_.size());
        detectBytes_.append(input.substr(0, taken));
        position = taken;
        if (detectBytes_.size() < 2) {
            return;
        }
        if (IsUtf16Start(detectBytes_[0], detectBytes_[1])) {
            state_ = State::PassThrough;
            output.append(detectBytes_);
        } else {
            state_ = State::Text;
            // Replays the held bytes. A byte is passed only when Step keeps it, and every state
            // that re-reads a byte hands it to Text or InternalSubset, which always keep it, so
            // each byte is stepped at most twice.
            for (size_t index = 0; index < detectBytes_.size();) {
                index += Step(detectBytes_[index]) ? 1 : 0;
            }
        }
        detectBytes_.clear();
    }
    // Where the next '&' and '<' of the chunk are, looked up again only once passed.
    size_t nextAmpersand = FindByte(input, position, '&');
    size_t nextLessThan = FindByte(input, position, '<');
    while (position < input.size()) {
        size_t end = position;
        switch (state_) {
        case State::PassThrough:
            output.append(input.substr(position));
            return;
        case State::Text:
            // A cached position behind the current one is stale and is looked up again from here.
            if (nextAmpersand < position) {
                nextAmpersand = FindByte(input, position, '&');
            }
            if (nextLessThan < position) {
                nextLessThan = FindByte(input, position, '<');
            }
            // end is the next '&' or '<', or the chunk's end when neither remains.
            end = std::min(nextAmpersand, nextLessThan);
            break;
        // After a ']' or '-' the next byte may close the section: it goes through Step.
        case State::Cdata:
            end = progress_ > 0 ? position : std::min(input.find(']', position), input.size());
            break;
        case State::Comment:
            end = progress_ > 0 ? position : std::min(input.find('-', position), input.size());
            break;
        // Every other state reads byte by byte, so end stays at position.
        default:
            break;
        }
        if (end == position && input[position] == '&' && state_ == State::Text) {
            // Most references lie whole within the chunk: they are read in place.
            if (const size_t length = RewriteReference(input.substr(position), output)) {
                position += length;
                continue;
            }
        }
        if (end > position) {
            // A run with nothing that changes the state, copied whole.
            output.append(input.substr(position, end - position));
            position = end;
            continue;
        }
        // When Step returns false, position stays put and the same byte is read again in the new
        // state.
        position += Step(input[position]) ? 1 : 0;
    }
}

void EntityFilter::Finish(std::string& output) {
    output_ = &output;
    // A document shorter than two bytes is never taken as UTF-16; its bytes are read as text.
    if (state_ == State::Detect) {
        state_ = State::Text;
        for (size_t index = 0; index < detectBytes_.size();) {
            index += Step(detectBytes_[index]) ? 1 : 0;
        }
        detectBytes_.clear();
    }
    if (state_ == State::Reference) {
        // An unfinished reference at the end is written out just as it came.
        output.append(reference_);
        reference_.clear();
        state_ = State::Text;
    }
}

bool EntityFilter::Step(char byte) {
    switch (state_) {
    case State::Detect:
    case State::PassThrough:
        return Keep(byte);
    case State::Text:
        return StepText(byte);
    case State::Reference:
        return StepReference(byte);
    case State::AfterLessThan:
    case State::AfterBang:
        return StepMarkupStart(byte);
    case State::CommentOpen:
    case State::CdataOpen:
        return StepSectionOpening(byte);
    case State::Comment:
    case State::InternalSubsetComment:
    case State::Cdata:
    case State::ProcessingInstruction:
        return StepSectionBody(byte);
    case State::Doctype:
    case State::DoctypeQuoted:
        return StepDoctype(byte);
    case State::InternalSubset:
    case State::InternalSubsetQuoted:
        return StepInternalSubset(byte);
    case State::EntityKeyword:
    case State::EntityName:
        return StepEntityDeclaration(byte);
    }
    return true;
}

bool EntityFilter::Keep(char byte) {
    output_->push_back(byte);
    return true;
}

bool EntityFilter::ReadAgainIn(State state) {
    state_ = state;
    return false;
}

bool EntityFilter::StepText(char byte) {
    if (byte == '&') {
        // The '&' is held, not written, until the reference ends.
        reference_.assign(1, byte);
        state_ = State::Reference;
        return true;
    }
    if (byte == '<') {
        state_ = State::AfterLessThan;
    }
    return Keep(byte);
}

bool EntityFilter::StepReference(char byte) {
    // reference_ holds the '&' and at most 32 name characters; one more name character ends the
    // reference, which is then written out unchanged.
    if (IsNameCharacter(byte) && reference_.size() <= kLongestName) {
        reference_.push_back(byte);
        return true;
    }
    EndReference(byte);
    // A ';' is taken as part of the reference; any other byte is read again as text.
    return byte == ';';
}

bool EntityFilter::StepMarkupStart(char byte) {
    if (state_ == State::AfterLessThan) {
        if (byte == '!') {
            state_ = State::AfterBang;
        } else if (byte == '?') {
            state_ = State::ProcessingInstruction;
            progress_ = 0;
        } else {
            return ReadAgainIn(State::Text); // a start or end tag: nothing in it to rewrite
        }
        return Keep(byte);
    }
    if (byte == '-') {
        state_ = State::CommentOpen;
    } else if (byte == '[') {
        state_ = State::CdataOpen;
        // progress_ starts at 1 because the '[' just read matches the first character of
        // "[CDATA[".
        progress_ = 1;
    } else if (byte == 'D') {
        state_ = State::Doctype;
    } else {
        return ReadAgainIn(State::Text);
    }
    return Keep(byte);
}

bool EntityFilter::StepSectionOpening(char byte) {
    if (state_ == State::CommentOpen) {
        if (byte != '-') {
            return ReadAgainIn(State::Text);
        }
        state_ = State::Comment;
        progress_ = 0;
        return Keep(byte);
    }
    // For example, "<![CDATA[" steps progress_ from 1 to 7 and enters Cdata on the final '['.
    if (byte != kCdataOpening[progress_]) {
        return ReadAgainIn(State::Text);
    }
    if (++progress_ == int(kCdataOpening.size())) {
        state_ = State::Cdata;
        progress_ = 0;
    }
    return Keep(byte);
}

bool EntityFilter::StepSectionBody(char byte) {
    switch (state_) {
    case State::Comment:
        CountClosingRun(byte, '-', State::Text);
        break;
    case State::InternalSubsetComment:
        CountClosingRun(byte, '-', State::InternalSubset);
        break;
    case State::Cdata:
        CountClosingRun(byte, ']', State::Text);
        break;
    case State::ProcessingInstruction:
        // A '>' ends the instruction only right after a '?'; progress_ is updated after this
        // check, so the two must be adjacent as "?>".
        if (byte == '>' && progress_ == 1) {
            state_ = State::Text;
        }
        progress_ = byte == '?' ? 1 : 0;
        break;
    default:
        break;
    }
    return Keep(byte);
}

void EntityFilter::CountClosingRun(char byte, char closing, State after) {
    // A run of two or more closing bytes followed by '>' ends the section, so "-->" and "]]>"
    // close it and so does "--->"; any other byte resets the run.
    if (byte == closing) {
        ++progress_;
    } else if (byte == '>' && progress_ >= 2) {
        state_ = after;
    } else {
        progress_ = 0;
    }
}

bool EntityFilter::StepDoctype(char byte) {
    if (state_ == State::DoctypeQuoted) {
        // Inside quotes only the matching quote counts, so a '>' or '[' in quoted text neither
        // ends the doctype nor opens the subset.
        if (byte == quote_) {
            state_ = State::Doctype;
        }
    } else if (byte == '"' || byte == '\'') {
        quote_ = byte;
        state_ = State::DoctypeQuoted;
    } else if (byte == '[') {
        state_ = State::InternalSubset;
    } else if (byte == '>') {
        state_ = State::Text;
    }
    return Keep(byte);
}

bool EntityFilter::StepInternalSubset(char byte) {
    if (state_ == State::InternalSubsetQuoted) {
        if (byte == quote_) {
            state_ = State::InternalSubset;
        }
    } else if (byte == '"' || byte == '\'') {
        quote_ = byte;
        state_ = State::InternalSubsetQuoted;
    } else if (byte == ']') {
        // A ']' closes the internal subset and returns to the doctype, whose '>' then ends it.
        state_ = State::Doctype;
    } else if (byte == '<') {
        state_ = State::EntityKeyword;
        // progress_ starts at 1 because the '<' matches the first character of "<!ENTITY".
        progress_ = 1;
    }
    return Keep(byte);
}

bool EntityFilter::StepEntityDeclaration(char byte) {
    if (state_ == State::EntityKeyword) {
        // After "<!", a '-' starts a comment inside the subset instead of a declaration.
        if (progress_ == 2 && byte == '-') {
            state_ = State::InternalSubsetComment;
            progress_ = 0;
        } else if (byte == kEntityKeyword[progress_]) {
            if (++progress_ == int(kEntityKeyword.size())) {
                state_ = State::EntityName;
                progress_ = 0;
                entityName_.clear();
            }
        } else {
            // Other declarations, such as "<!ELEMENT", fail the match, and the byte is read again
            // in the subset.
            return ReadAgainIn(State::InternalSubset);
        }
        return Keep(byte);
    }
    // progress_ 0: spaces before the name; 1: in the name.
    if (IsSpace(byte)) {
        if (progress_ == 1) {
            // The name ends at the first space after it: "<!ENTITY nbsp " declares nbsp, so a
            // later "&nbsp;" is left for the XML parser.
            declaredNames_.push_back(entityName_);
            state_ = State::InternalSubset;
        }
    } else if (progress_ == 0 && byte == '%') {
        state_ = State::InternalSubset; // a parameter entity: never referenced with '&'
    } else {
        progress_ = 1;
        if (entityName_.size() <= kLongestName) {
            entityName_.push_back(byte);
        }
    }
    return Keep(byte);
}

void EntityFilter::EndReference(char byte) {
    state_ = State::Text;
    if (byte != ';') {
        output_->append(reference_);
        return;
    }
    reference_.push_back(';');
    // The '&' and ';' are stripped, so "&nbsp;" passes "nbsp".
    AppendReference(std::string_view(reference_).substr(1, reference_.size() - 2), *output_);
}

size_t EntityFilter::RewriteReference(std::string_view input, std::string& output) const {
    size_t end = 1;
    while (end < input.size() && end <= kLongestName && IsNameCharacter(input[end])) {
        ++end;
    }
    // The stop at the chunk's end means the name may go on in the next chunk.
    if (end == input.size()) {
        return 0; // cut by the chunk's end: the state machine carries it over
    }
    if (input[end] != ';') {
        // When no ';' follows, the text up to the stop is copied as it is, e.g. "&a b" copies
        // "&a".
        output.append(input.substr(0, end));
        return end;
    }
    AppendReference(input.substr(1, end - 1), output);
    return end + 1;
}

void EntityFilter::AppendReference(std::string_view name, std::string& output) const {
    std::span<const char32_t> codePoints;
    if (!name.empty() && !IsXmlEntity(name) && !IsDeclared(name)) {
        // Room for 32 name characters and the ';' that the lookup keys include.
        char withSemicolon[kLongestName + 2];
        name.copy(withSemicolon, name.size());
        withSemicolon[name.size()] = ';';
        codePoints = FindHtml5Entity(std::string_view(withSemicolon, name.size() + 1));
    }
    if (codePoints.empty()) {
        // Unknown names, empty names, XML's own and declared ones are written back as "&name;".
        output.push_back('&');
        output.append(name);
        output.push_back(';');
        return;
    }
    for (const char32_t codePoint : codePoints) {
        // Each code point becomes a decimal reference, e.g. "&nbsp;" becomes "&#160;", and a name
        // for two code points gives two references; sixteen characters hold any 32-bit value.
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, uint32_t(codePoint));
        output.append("&#");
        output.append(digits, written.ptr);
        output.push_back(';');
    }
}

bool EntityFilter::IsDeclared(std::string_view name) const {
    // A linear search over the names declared so far in this document.
    return std::find(declaredNames_.begin(), declaredNames_.end(), name) != declaredNames_.end();
}

} // namespace quillan
