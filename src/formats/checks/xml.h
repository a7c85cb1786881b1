#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A lenient XML reader, which takes the exports that a validating library would refuse: closing names are
// not compared, elements may stay open, and unknown references stay as written. Nothing is recursive, so
// no nesting exhausts the stack.
namespace veltra::formats {

// Replaces the five named references and the numeric ones.
std::string decode_xml_entities(std::string_view text);

class XmlDocument;

// An element of a document, or none: a step that leads nowhere gives an absent element.
class XmlNode {
 public:
  explicit operator bool() const { return document_ != nullptr; }
  std::string_view name() const;

  // The first of that name, decoded.
  std::optional<std::string> attribute(std::string_view name) const;

  // What stands before the first child, decoded and untrimmed. Empty when there is nothing.
  std::string text() const;

  // The first of that name.
  XmlNode child(std::string_view name) const;
  std::vector<XmlNode> children(std::string_view name) const;

 private:
  friend XmlDocument;
  XmlNode first_named(std::size_t from, std::string_view name) const;

  const XmlDocument* document_ = nullptr;
  std::size_t index_ = 0;
};

class XmlDocument {
 public:
  // Reads as far as it can, and nothing of a text with more tags than an export may have.
  // The text must outlive the document, and the document its nodes.
  explicit XmlDocument(std::string_view text);
  XmlDocument(const XmlDocument&) = delete;

  // Whether it has an element, and no tag, comment or section that never ends.
  bool is_well_formed() const { return !is_cut_ && !elements_.empty(); }

  XmlNode root() const;

  // The first element of that name whose parent is named `parent` and is not the root.
  XmlNode find_below_root(std::string_view parent, std::string_view name) const;

 private:
  friend XmlNode;
  static constexpr std::size_t kNone = SIZE_MAX;

  // In the order of the start tags, so that the descendants of an element follow it.
  struct Element {
    std::string_view name;
    std::string_view attributes;
    std::string_view content;  // Undecoded, up to the next tag.
    std::size_t parent = kNone;
    std::size_t end = kNone;  // The first element that is no descendant.
  };

  XmlNode node(std::size_t index) const;

  std::vector<Element> elements_;
  bool is_cut_ = false;
};

}  // namespace veltra::formats
