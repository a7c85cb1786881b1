/*
 * Cuts the text into tokens that are views into it, and lists the elements flat, each with the
 * index of its parent and of the first element after its descendants. Lookups then skip whole
 * subtrees by going from end to end. References are decoded only when an attribute or a text is
 * asked for, so no content is copied before that.
 */
#include "formats/checks/xml.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "formats/limits.h"

namespace veltra::formats {
namespace {

enum class Kind { Text, Cdata, Skipped, StartTag, EndTag };

struct Token {
  Kind kind;
  std::string_view body;
};

// The plain "<!" comes last in kMarkup because it also fits comments and CDATA sections: with it
// first, <!--a>b--> would end at the first > and leave b--> as text.
struct Delimiters {
  std::string_view open;
  std::string_view close;
  Kind kind;
};

// The first that fits counts.
constexpr Delimiters kMarkup[] = {
    {"</", ">", Kind::EndTag},         {"<?", "?>", Kind::Skipped}, {"<!--", "-->", Kind::Skipped},
    {"<![CDATA[", "]]>", Kind::Cdata}, {"<!", ">", Kind::Skipped},
};

// The first ">" outside quotation marks.
std::size_t start_tag_end(std::string_view text) {
  // The quotation mark that is open, or 0. In <a t="1>0"> the first > is skipped because it stands
  // inside.
  char quote = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return at;
    }
  }
  return text.npos;
}

// Steps past one token. Nothing at the end of the text, or at markup that never ends.
std::optional<Token> take_token(std::string_view& text) {
  const auto take = [&](Kind kind, std::size_t begin, std::size_t end,
                        std::size_t close) -> std::optional<Token> {
    // Leaves the text as it is, which is how the constructor knows at the end that something was
    // cut.
    if (end == text.npos) return std::nullopt;
    const Token token{kind, text.substr(begin, end - begin)};
    text.remove_prefix(end + close);
    return token;
  };
  if (text.empty()) return std::nullopt;
  if (text.front() != '<') return take(Kind::Text, 0, std::min(text.find('<'), text.size()), 0);
  for (const auto& [open, close, kind] : kMarkup) {
    if (text.size() > 1 && text[1] == open[1] && text.starts_with(open)) {
      return take(kind, open.size(), text.find(close, open.size()), close.size());
    }
  }
  return take(Kind::StartTag, 1, start_tag_end(text), 1);
}

// What stands between "&" and ";".
std::optional<char32_t> referenced_character(std::string_view reference) {
  constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, character] : kNamed) {
    if (reference == name) return character;
  }
  if (!reference.starts_with('#')) return std::nullopt;
  const bool is_hexadecimal = reference.starts_with("#x") || reference.starts_with("#X");
  reference.remove_prefix(is_hexadecimal ? 2 : 1);
  // from_chars takes no plus sign, so &#+65; is only read because the sign is removed here.
  if (reference.starts_with('+')) reference.remove_prefix(1);

  std::uint32_t code = 0;
  const char* end = reference.data() + reference.size();
  const auto [stop, error] = std::from_chars(reference.data(), end, code, is_hexadecimal ? 16 : 10);
  // The range keeps out surrogates, which UTF-8 cannot hold. An empty, partly read or overflowing
  // number is refused below through error and stop.
  const bool is_scalar = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return error == std::errc{} && stop == end && is_scalar ? std::optional<char32_t>(code) : std::nullopt;
}

bool is_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string decode_xml_entities(std::string_view text) {
  std::string decoded;
  for (std::size_t start = 0; (start = text.find('&')) != text.npos;) {
    decoded += text.substr(0, start);
    text.remove_prefix(start + 1);
    // Stopping at the next & as well lets a&b&lt; still give a&b<.
    const std::size_t end = text.find_first_of(";&");
    const auto character =
        end != text.npos && text[end] == ';' ? referenced_character(text.substr(0, end)) : std::nullopt;
    // Without a known reference only the & is written and the scan goes on behind it, so &foo;
    // comes out unchanged. What was decoded is not read again: &amp;lt; gives &lt; and not <.
    append_utf8(decoded, character.value_or('&'));
    if (character) text.remove_prefix(end + 1);
  }
  decoded += text;
  return decoded;
}

XmlDocument::XmlDocument(std::string_view text) {
  const auto tags = static_cast<std::size_t>(std::ranges::count(text, '<'));
  // Leaves no elements, so the document is not well formed and its root is absent.
  if (tags > kExportLimits.cells) return;
  elements_.reserve(tags / 2);
  std::size_t open = kNone;
  bool in_content = false;  // Of the last element.
  while (const auto token = take_token(text)) {
    if (token->kind == Kind::StartTag) {
      const bool is_empty = token->body.ends_with('/');
      const std::string_view body = trim(token->body.substr(0, token->body.size() - is_empty));
      const auto name_end = std::ranges::find_if(body, is_blank);
      // take_token has already moved text past the tag, so the empty content marks where the
      // element's text begins. An empty element ends at the index after its own.
      elements_.push_back({.name = {body.begin(), name_end},
                           .attributes = {name_end, body.end()},
                           .content = text.substr(0, 0),
                           .parent = open,
                           .end = is_empty ? elements_.size() + 1 : kNone});
      in_content = !is_empty;
      if (!is_empty) open = elements_.size() - 1;
    } else if (token->kind == Kind::EndTag) {
      in_content = false;
      if (open == kNone) continue;
      // Closes the innermost open element whatever the name. In <a><b></a> it is b that ends, and
      // a keeps kNone.
      elements_[open].end = elements_.size();
      open = elements_[open].parent;
    } else if (in_content) {
      std::string_view& content = elements_.back().content;
      // Stretches from the old start to the next unread character, which takes in comments and
      // CDATA sections between the texts.
      content = {content.data(), text.data()};
    }
  }
  is_cut_ = !text.empty();
}

XmlNode XmlDocument::node(std::size_t index) const {
  XmlNode node;
  // An index past the list, as from a search that found nothing or the root of an empty document,
  // gives an absent node.
  if (index < elements_.size()) node.document_ = this;
  node.index_ = index;
  return node;
}

XmlNode XmlDocument::root() const {
  return node(0);
}

XmlNode XmlDocument::find_below_root(std::string_view parent, std::string_view name) const {
  const auto found = std::ranges::find_if(elements_, [&](const Element& element) {
    return element.name == name && element.parent != kNone && elements_[element.parent].name == parent &&
           elements_[element.parent].parent != kNone;
  });
  return node(static_cast<std::size_t>(found - elements_.begin()));
}

std::string_view XmlNode::name() const {
  return *this ? document_->elements_[index_].name : "";
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
  std::string_view rest = *this ? document_->elements_[index_].attributes : "";
  for (std::size_t equals = 0; (equals = rest.find('=')) != rest.npos;) {
    const std::string_view found = trim(rest.substr(0, equals));
    rest = trim_start(rest.substr(equals + 1));
    const std::size_t close =
        rest.starts_with('"') || rest.starts_with('\'') ? rest.find(rest[0], 1) : rest.npos;
    // An unquoted or unclosed value ends the search, so attributes after it are not found.
    if (close == rest.npos) break;
    if (found == name) return decode_xml_entities(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
  }
  return std::nullopt;
}

std::string XmlNode::text() const {
  std::string text;
  std::string_view content = *this ? document_->elements_[index_].content : "";
  while (const auto token = take_token(content)) {
    if (token->kind == Kind::Text) text += decode_xml_entities(token->body);
    if (token->kind == Kind::Cdata) text += token->body;
  }
  return text;
}

// Among this element's children, from the one at `from`.
XmlNode XmlNode::first_named(std::size_t from, std::string_view name) const {
  if (!*this) return {};
  const auto& elements = document_->elements_;
  // An element left open has kNone as its end: the minimum bounds the loop to the list, and a
  // child left open is the last one looked at.
  for (std::size_t at = from; at < std::min(elements[index_].end, elements.size()); at = elements[at].end) {
    if (elements[at].name == name) return document_->node(at);
  }
  return {};
}

XmlNode XmlNode::child(std::string_view name) const {
  return first_named(index_ + 1, name);
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
  std::vector<XmlNode> found;
  for (XmlNode next = child(name); next; next = first_named(document_->elements_[next.index_].end, name)) {
    found.push_back(next);
  }
  return found;
}

}  // namespace veltra::formats
