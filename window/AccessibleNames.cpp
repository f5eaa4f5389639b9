// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/AccessibleNames.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string_view>

#include <QString>

namespace gazety {

namespace {

using TControls = std::span<const TControlDescription>;

int Right(const TControlDescription& c) { return c.left + c.width; }
int Bottom(const TControlDescription& c) { return c.top + c.height; }
bool IsLabel(const TControlDescription& c) { return c.kind == TControlKind::Label; }

bool OverlapVertically(const TControlDescription& a, const TControlDescription& b) {
  return a.top < Bottom(b) && b.top < Bottom(a);
}
bool OverlapHorizontally(const TControlDescription& a, const TControlDescription& b) {
  return a.left < Right(b) && b.left < Right(a);
}

std::string Caption(const TControlDescription& label) {
  std::string text = label.text != nullptr ? label.text : "";
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

// True when a control other than a label lies on `target`'s row strictly
// between the horizontal positions `from` and `to`.
bool ControlBetween(TControls controls, const TControlDescription& target, int from, int to) {
  return std::any_of(controls.begin(), controls.end(), [&](const TControlDescription& c) {
    return !IsLabel(c) && &c != &target && OverlapVertically(c, target) && c.left >= from && Right(c) <= to;
  });
}

// The nearest label above `edit` in its column.
const TControlDescription* CaptionAbove(TControls controls, const TControlDescription& edit) {
  const TControlDescription* caption = nullptr;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c) && OverlapHorizontally(c, edit) && Bottom(c) <= edit.top &&
        (caption == nullptr || c.top > caption->top)) {
      caption = &c;
    }
  }
  return caption;
}

// The form's controls with what every name needs worked out once: the
// captions that stand above an edit, and the captions beside each edit.
class TCaptionLayout {
 public:
  explicit TCaptionLayout(TControls controls) : controls_(controls) {
    for (const TControlDescription& c : controls_) {
      if (c.kind != TControlKind::Edit) continue;
      if (const TControlDescription* caption = CaptionAbove(controls_, c)) captionsAbove_.insert(caption);
    }
    for (const TControlDescription& c : controls_) {
      if (c.kind == TControlKind::Edit) rowCaptions_.emplace(&c, FindRowCaptions(c));
    }
  }

  TControls Controls() const { return controls_; }

  // Captions beside an edit: those to its left (top to bottom), then the
  // nearest one to its right; none when nothing is on its left.
  const std::vector<const TControlDescription*>& RowCaptions(const TControlDescription& edit) const {
    return rowCaptions_.at(&edit);
  }

 private:
  // A label beside `target`: its middle lies within the target's height, no
  // other control lies between them, and it is not the caption above an edit.
  bool IsBeside(const TControlDescription& label, const TControlDescription& target) const {
    const int middle2 = 2 * label.top + label.height;  // twice the middle, to stay in integers
    if (middle2 < 2 * target.top || middle2 > 2 * Bottom(target)) return false;
    const bool left = Right(label) <= target.left;
    if (!left && label.left < Right(target)) return false;
    if (left ? ControlBetween(controls_, target, Right(label), target.left)
             : ControlBetween(controls_, target, Right(target), label.left)) {
      return false;
    }
    return captionsAbove_.count(&label) == 0;
  }

  std::vector<const TControlDescription*> FindRowCaptions(const TControlDescription& target) const {
    std::vector<const TControlDescription*> left;
    const TControlDescription* right = nullptr;
    for (const TControlDescription& c : controls_) {
      if (!IsLabel(c) || !IsBeside(c, target)) continue;
      if (Right(c) <= target.left)
        left.push_back(&c);
      else if (right == nullptr || c.left < right->left)
        right = &c;
    }
    std::sort(left.begin(), left.end(), [](auto* a, auto* b) { return a->top < b->top; });
    if (left.empty()) return left;
    if (right != nullptr) left.push_back(right);
    return left;
  }

  TControls controls_;
  std::set<const TControlDescription*> captionsAbove_;
  std::map<const TControlDescription*, std::vector<const TControlDescription*>> rowCaptions_;
};

// Among the labels of the nearest row above `top`, the rightmost one that
// starts at or left of `left`.
const TControlDescription* HeadingAbove(TControls controls, int top, int left) {
  int rowTop = INT_MIN;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c) && Bottom(c) <= top) rowTop = std::max(rowTop, c.top);
  }
  const TControlDescription* heading = nullptr;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c) && c.top == rowTop && Bottom(c) <= top && c.left <= left &&
        (heading == nullptr || c.left > heading->left)) {
      heading = &c;
    }
  }
  return heading;
}

// The column title: the rightmost label of the form's topmost row of labels
// that starts at or left of the target.
const TControlDescription* ColumnTitle(TControls controls, const TControlDescription& target) {
  int titleTop = INT_MAX;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c)) titleTop = std::min(titleTop, c.top);
  }
  const TControlDescription* title = nullptr;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c) && c.top == titleTop && c.left <= target.left && (title == nullptr || c.left > title->left)) {
      title = &c;
    }
  }
  return title;
}

std::string EditName(const TCaptionLayout& layout, const TControlDescription& edit) {
  const TControls controls = layout.Controls();
  if (const auto& row = layout.RowCaptions(edit); !row.empty()) {
    std::string name;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Captions stacked on the left read as one phrase; the one on the right
      // is set apart.
      if (i > 0) name += (row[i]->left >= Right(edit)) ? ", " : " ";
      name += Caption(*row[i]);
    }
    return name;
  }

  const TControlDescription* caption = CaptionAbove(controls, edit);
  std::string name;
  if (const TControlDescription* title = ColumnTitle(controls, edit); title != nullptr && title != caption) {
    name = Caption(*title);
  }
  if (caption == nullptr) return name;

  // The edits stacked under the caption (up to the next caption below it,
  // leaving out edits with captions of their own beside them) form a table
  // when there is more than one; this edit's row is its place.
  int nextCaptionTop = INT_MAX;
  for (const TControlDescription& c : controls) {
    if (IsLabel(c) && OverlapHorizontally(c, *caption) && c.top >= Bottom(*caption)) {
      nextCaptionTop = std::min(nextCaptionTop, c.top);
    }
  }
  int stacked = 0, row = 0;
  for (const TControlDescription& c : controls) {
    if (c.kind != TControlKind::Edit || !OverlapHorizontally(c, *caption) || c.top < Bottom(*caption) ||
        Bottom(c) > nextCaptionTop || !layout.RowCaptions(c).empty()) {
      continue;
    }
    ++stacked;
    if (c.top <= edit.top) ++row;
  }
  std::string part = Caption(*caption);
  if (stacked > 1) {
    const TControlDescription* heading = HeadingAbove(controls, caption->top, caption->left);
    part = (heading != nullptr ? Caption(*heading) + " " : std::string()) + std::to_string(row) + ": " + part;
  }
  return name.empty() ? part : name + ", " + part;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AccessibleNames(TControls controls) {
  std::string buttonCaption;
  for (const TControlDescription& c : controls) {
    if (c.kind == TControlKind::Button && buttonCaption.empty() && c.text != nullptr) buttonCaption = c.text;
  }
  const TCaptionLayout layout(controls);
  std::vector<std::pair<std::string, std::string>> names;
  for (const TControlDescription& c : controls) {
    switch (c.kind) {
      case TControlKind::Label: break;
      case TControlKind::Edit: names.emplace_back(c.name, EditName(layout, c)); break;
      case TControlKind::Button: names.emplace_back(c.name, c.text != nullptr ? c.text : ""); break;
      case TControlKind::ProgressBar: names.emplace_back(c.name, buttonCaption); break;
    }
  }
  return names;
}

void ApplyAccessibleNames(TForm& form, TControls controls) {
  for (const auto& [control, name] : AccessibleNames(controls)) {
    auto* widget = form.findChild<QWidget*>(QString::fromStdString(control), Qt::FindDirectChildrenOnly);
    if (widget != nullptr) widget->setAccessibleName(QString::fromStdString(name));
  }
}

}  // namespace gazety
