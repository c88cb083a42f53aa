// The entry box: its text, caret and selection read from the mirror (AtkText), and changes to them queued as
// the keys a person would press (AtkEditableText); offsets count characters.
#include <algorithm>
#include <string>

#include "platform/atk/access_input.h"
#include "platform/atk/access_objects.h"

namespace {

using atk_access::Node;
using atk_access::NodeOf;

// Counts characters, not bytes: "é" is two bytes in node->text but counts as 1. Offsets in this
// file are measured against this length.
gint Length(const Node* node) { return static_cast<gint>(g_utf8_strlen(node->text.c_str(), -1)); }

// Returns a newly allocated string that the caller frees. A negative `to` means the end of the
// text. `from` is clamped first and `to` then against it, so a reversed range gives an empty
// string instead of a negative length: on "hello", 3..1 becomes 3..3.
gchar* Slice(const Node* node, gint from, gint to) {
  const gint length = Length(node);
  from = std::clamp(from, 0, length);
  to = to < 0 ? length : std::clamp(to, from, length);
  return g_utf8_substring(node->text.c_str(), from, to);
}

// The offset must lie in 0..Length, because the walk through the UTF-8 text has no bound of its
// own. At Length it reads the terminating zero and returns 0, which does not count as blank.
gunichar CharAt(const Node* node, gint offset) {
  return g_utf8_get_char(g_utf8_offset_to_pointer(node->text.c_str(), offset));
}

bool IsBlank(const Node* node, gint offset) { return g_unichar_isspace(CharAt(node, offset)); }

// A word reaches from its first character to the first of the next word, the blanks between included.
void WordAround(const Node* node, gint offset, gint* from, gint* to) {
  // Traced on "ab  cd" with offset 3, a blank: the first loop goes back to 2, the first blank of
  // the gap, the second to 0, the start of "ab"; the end then runs over "ab" to 2 and over the
  // blanks to 4, so the piece is 0..4.
  const gint length = Length(node);
  // An offset at the very end is treated like a blank, so that trailing blanks are stepped over
  // too: "ab  " at 4 goes back to 2, then to 0, and gives 0..4.
  gint start = std::clamp(offset, 0, length);
  while (start > 0 && (start == length || IsBlank(node, start)) && IsBlank(node, start - 1)) --start;
  while (start > 0 && !IsBlank(node, start - 1)) --start;
  // The end is searched from the start of the word, not from the offset, so every offset within a
  // piece gives the same piece. Blanks that lead the text have no word before them and form a
  // piece of their own: "  ab" at 0 or 1 gives 0..2.
  gint end = start;
  while (end < length && !IsBlank(node, end)) ++end;
  while (end < length && IsBlank(node, end)) ++end;
  *from = start;
  *to = end;
}

// Shared by the newer and the older call, which only translate their own enumerations into the two
// flags. `from` and `to` are written on every path, and the returned string belongs to the caller.
gchar* TextPiece(AtkText* text, gint offset, bool character, bool word, gint* from, gint* to) {
  const Node* node = NodeOf(text);
  // An object can outlive its node; it then answers with an allocated empty string, so the caller
  // can free the result as usual.
  if (node == nullptr) {
    *from = *to = 0;
    return g_strdup("");
  }
  // After the clamp an offset at the end is still valid: on "hello", character 5 gives the empty
  // piece 5..5.
  const gint length = Length(node);
  offset = std::clamp(offset, 0, length);
  if (character) {
    *from = offset;
    *to = std::min(offset + 1, length);
  } else if (word) {
    WordAround(node, offset, from, to);
  } else {  // a sentence, a line, a paragraph: the box holds one line
    *from = 0;
    *to = length;
  }
  return Slice(node, *from, *to);
}

gchar* GetText(AtkText* text, gint from, gint to) {
  const Node* node = NodeOf(text);
  return node != nullptr ? Slice(node, from, to) : g_strdup("");
}

gchar* StringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* from, gint* to) {
  return TextPiece(text, offset, granularity == ATK_TEXT_GRANULARITY_CHAR, granularity == ATK_TEXT_GRANULARITY_WORD,
                   from, to);
}

// The older call, which screen readers still use; every boundary kind of a word is taken as its start.
gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* from, gint* to) {
  const bool word = boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END;
  return TextPiece(text, offset, boundary == ATK_TEXT_BOUNDARY_CHAR, word, from, to);
}

// The range is tested here because CharAt does not test it. An offset equal to the length is
// refused as well, since no character stands there.
gunichar CharacterAtOffset(AtkText* text, gint offset) {
  const Node* node = NodeOf(text);
  if (node == nullptr || offset < 0 || offset >= Length(node)) return 0;
  return CharAt(node, offset);
}

gint CharacterCount(AtkText* text) {
  const Node* node = NodeOf(text);
  return node != nullptr ? Length(node) : 0;
}

gint CaretOffset(AtkText* text) {
  const Node* node = NodeOf(text);
  return node != nullptr ? node->caret : 0;
}

// The selection is what lies between anchor and caret; where the two are equal there is none.
gint SelectionCount(AtkText* text) {
  const Node* node = NodeOf(text);
  return node != nullptr && node->caret != node->anchor ? 1 : 0;
}

// The caret can stand on either side of the anchor, so the bounds are put in order: caret 2 with
// anchor 5 reports 2..5. Without a selection the result is null, not an empty string.
gchar* Selection(AtkText* text, gint index, gint* from, gint* to) {
  const Node* node = NodeOf(text);
  if (node == nullptr || index != 0 || node->caret == node->anchor) {
    *from = *to = 0;
    return nullptr;
  }
  *from = std::min(node->caret, node->anchor);
  *to = std::max(node->caret, node->anchor);
  return Slice(node, *from, *to);
}

// The bounds are put in order because the selecting code refuses `to` below `from`; the caret
// therefore ends at the higher one, whichever way round they were given. Offsets outside the text
// are refused, not clamped as when reading. TRUE means the keys are queued, so the mirror may
// still show the old selection on return.
gboolean SetSelection(AtkText* text, gint index, gint from, gint to) {
  const Node* node = NodeOf(text);
  return index == 0 && node != nullptr && atk_access::SelectRangeOf(node, std::min(from, to), std::max(from, to))
             ? TRUE
             : FALSE;
}

// The box has a single selection, so adding one replaces the one that is there.
gboolean AddSelection(AtkText* text, gint from, gint to) { return SetSelection(text, 0, from, to); }

// Puts the caret where it already is: the queued click, Home and plain arrow keys carry no Shift,
// and so leave nothing selected.
gboolean RemoveSelection(AtkText* text, gint index) {
  const Node* node = NodeOf(text);
  return index == 0 && node != nullptr && atk_access::MoveCaretOf(node, node->caret) ? TRUE : FALSE;
}

// The box's text is one run, in one font with no attributes of its own: readers split text into runs by these.
AtkAttributeSet* RunAttributes(AtkText* text, gint, gint* from, gint* to) {
  const Node* node = NodeOf(text);
  *from = 0;
  *to = node != nullptr ? Length(node) : 0;
  return nullptr;
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  const Node* node = NodeOf(text);
  return node != nullptr && atk_access::MoveCaretOf(node, offset) ? TRUE : FALSE;
}

void InitText(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_text_at_offset = TextAtOffset;
  iface->get_string_at_offset = StringAtOffset;
  iface->get_character_at_offset = CharacterAtOffset;
  iface->get_character_count = CharacterCount;
  iface->get_caret_offset = CaretOffset;
  iface->get_n_selections = SelectionCount;
  iface->get_selection = Selection;
  iface->set_selection = SetSelection;
  iface->add_selection = AddSelection;
  iface->remove_selection = RemoveSelection;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_run_attributes = RunAttributes;
}

// Null contents are ignored, while an empty string clears the box, which ReplaceTextOf does with
// the Delete key.
void SetTextContents(AtkEditableText* text, const gchar* contents) {
  if (const Node* node = NodeOf(text); node != nullptr && contents != nullptr) {
    atk_access::ReplaceTextOf(node, contents);
  }
}

// `length` counts bytes, negative for a zero-terminated string, whereas `position` counts
// characters. Inserting "é" with length 2 at position 3 therefore leaves position at 4. When the
// input is refused, position stays as it was.
void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
  const Node* node = NodeOf(text);
  if (node == nullptr || string == nullptr || position == nullptr) return;
  const std::string piece = length < 0 ? std::string(string) : std::string(string, static_cast<std::size_t>(length));
  if (atk_access::InsertTextInto(node, *position, piece)) {
    *position += static_cast<gint>(g_utf8_strlen(piece.c_str(), -1));
  }
}

// A negative `to` means the end, as in Slice, but other offsets outside the text make DeleteTextOf
// refuse the whole request.
void DeleteText(AtkEditableText* text, gint from, gint to) {
  if (const Node* node = NodeOf(text)) atk_access::DeleteTextOf(node, from, to < 0 ? Length(node) : to);
}

// Copying goes through the box's own Ctrl+C, so it also gives the box the keyboard and leaves
// from..to selected.
void CopyText(AtkEditableText* text, gint from, gint to) {
  if (const Node* node = NodeOf(text)) atk_access::ClipboardKeyOn(node, from, to, 'C');
}

void CutText(AtkEditableText* text, gint from, gint to) {
  if (const Node* node = NodeOf(text)) atk_access::ClipboardKeyOn(node, from, to, 'X');
}

// The range is empty, so the paste inserts at the position and replaces nothing.
void PasteText(AtkEditableText* text, gint position) {
  if (const Node* node = NodeOf(text)) atk_access::ClipboardKeyOn(node, position, position, 'V');
}

void InitEditableText(AtkEditableTextIface* iface) {
  iface->set_text_contents = SetTextContents;
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
  iface->copy_text = CopyText;
  iface->cut_text = CutText;
  iface->paste_text = PasteText;
}

}  // namespace

// The parent comes first in the struct, as GObject requires: NodeOf casts the same pointer to
// VexAccessible.
struct VexEntry {
  VexAccessible parent;
};
struct VexEntryClass {
  VexAccessibleClass parent;
};

G_DEFINE_TYPE_WITH_CODE(VexEntry, vex_entry, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, InitText)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, InitEditableText))

static void vex_entry_init(VexEntry*) {}
static void vex_entry_class_init(VexEntryClass*) {}

namespace atk_access {

GType EntryType() { return vex_entry_get_type(); }

}  // namespace atk_access
