// A dialog template read into plain records: both formats, DLGTEMPLATE and
// DLGTEMPLATEEX, give the same fields.
#pragma once

#include <string>
#include <vector>

#include "platform/winapi.h"

// A name that is either text or an ordinal (0xFFFF followed by a number).
struct TemplateName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

struct DialogItemTemplate {
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;  // dialog units
  DWORD id;
  TemplateName className;  // an ordinal is a control atom: 0x80 BUTTON, 0x81 EDIT, ...
  TemplateName title;
  const BYTE* creationData;  // null when the item has none
};

struct DialogTemplate {
  bool extended;
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;  // dialog units
  TemplateName menu;
  TemplateName className;
  std::u16string title;
  bool hasFont;  // DS_SETFONT: the next four fields are the template's
  int pointSize;
  int weight;
  bool italic;
  std::u16string faceName;
  std::vector<DialogItemTemplate> items;
};

// Reads the template in place; the items' creation data stay pointers into it.
DialogTemplate ReadDialogTemplate(const DLGTEMPLATE* dialogTemplate);
