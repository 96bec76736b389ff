#pragma once

#include <span>
#include <string_view>

// The named character references of HTML 5 (the WHATWG table: 2,231 names, from "AElig" to
// "zwnj;"), for decoding story texts and for rewriting entities that a feed uses without declaring.
namespace quillan {

// The code points (one or two) a named reference stands for, or an empty span when the name is not
// in the table. The name is what follows the '&', including the ';' when the reference has one:
// "eacute;". The table also lists some legacy forms without the ';' ("eacute"), as HTML 5 does.
// Names are case-sensitive ("Eacute;" is another letter).
std::span<const char32_t> FindHtml5Entity(std::string_view name);
std::span<const char32_t> FindHtml5Entity(std::u16string_view name);

} // namespace quillan
