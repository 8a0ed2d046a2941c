// The combo box calls of the system, on Qt combo boxes: adding in sorted place, finding and
// selecting by text.
#pragma once

#include "platform/base/cstring.h"

class QComboBox;

constexpr int CB_ERR = -1;

/// Adds an entry as a combo box adds a string: in sorted place when the control has the sort
/// style (compared without regard to case), else at the end. Returns the entry's index.
int ComboAddString(QComboBox* combo, const CString& text);
/// Selects the first entry after `startAfter` (−1: from the start), wrapping round, whose
/// text begins with `prefix` without regard to case; returns its index, or CB_ERR with the
/// selection unchanged.
int ComboSelectString(QComboBox* combo, int startAfter, const CString& prefix);
/// Index of the entry whose text equals `text` without regard to case, or CB_ERR.
[[nodiscard]] int ComboFindStringExact(const QComboBox* combo, const CString& text);
[[nodiscard]] CString ComboItemText(const QComboBox* combo, int index);
