#include "KeyOptionsForm.h"

#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "KeyOptionsValues.h"
#include "OptionDialogs.h"
#include "TimeLineGeometry.h"
#include "Utilities.h"

bool KeyOptions(int x, int y, KeyFrame* key, bool shortForm) {
  if (!key) return false;
  FormLine labels[kKeyOptionLines];
  FormLine values[kKeyOptionLines];
  FillKeyOptions(*key, labels, values);
  if (gViewerSlot) gViewerSlot->Show(false);
  // Every line is filled and read back, the short variant only shows fewer of them.
  const int count = shortForm ? kShortKeyOptionLines : kKeyOptionLines;
  const int result = RunForm(OptionFormOwner(), KeyOptionsLeft(x), y, count, labels, values, "Set KeyFrame Options");
  if (gViewerSlot) gViewerSlot->Show(true);
  if (result != 1 && result != 2) return false;
  ReadKeyOptions(values, *key);
  return true;
}
