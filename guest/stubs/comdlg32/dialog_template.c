/* The file dialog's template, written in memory in the DLGTEMPLATE layout:
   a folder line, the list of files, the name, the type, OK and Cancel, laid
   out in dialog units for the handheld's 240 by 320 screen. */
#include "comdlg32_internal.h"

#define DS_SETFOREGROUND 0x0200
#define LBS_NOINTEGRALHEIGHT 0x0100
#define WS_VSCROLL 0x00200000

typedef struct {
  WORD *at;
  WORD *end;
} Writer;

static void Word(Writer *out, WORD value) {
  if (out->at < out->end) *out->at++ = value;
}

static void Text(Writer *out, LPCWSTR text) {
  while (*text) Word(out, *text++);
  Word(out, 0);
}

static void AlignToDword(Writer *out, const WORD *start) {
  if ((out->at - start) & 1) Word(out, 0);
}

typedef struct {
  WORD atom; /* 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box */
  WORD id;
  DWORD style;
  short x, y, cx, cy;
  LPCWSTR text;
} Item;

/* clang-format off */
static const Item Items[] = {
    /* the folder shown   */ {0x82, FolderLabel, SS_LEFT, 4, 4, 120, 10, L""},
    /* the files          */ {0x83, FileList, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                              4, 16, 120, 52, L""},
    /* "Name:"            */ {0x82, 0xFFFF, SS_LEFT, 4, 74, 26, 10, L"Name:"},
    /* the name           */ {0x81, NameField, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 30, 72, 94, 12, L""},
    /* "Type:"            */ {0x82, 0xFFFF, SS_LEFT, 4, 90, 26, 10, L"Type:"},
    /* the filter chosen  */ {0x85, TypeList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 30, 88, 94, 50, L""},
    /* OK                 */ {0x80, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 106, 40, 14, L"OK"},
    /* Cancel             */ {0x80, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 66, 106, 40, 14, L"Cancel"},
};
/* clang-format on */

DLGTEMPLATE *BuildFileDialogTemplate(LPCWSTR title) {
  const size_t words = 64 + lstrlenW(title) + sizeof Items / sizeof Items[0] * 24;
  WORD *start = malloc(words * sizeof(WORD));
  Writer out;
  DLGTEMPLATE *head = (DLGTEMPLATE *)start;
  size_t i;
  if (start == NULL) return NULL;
  memset(start, 0, words * sizeof(WORD));
  head->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND | DS_SETFONT;
  head->cdit = (WORD)(sizeof Items / sizeof Items[0]);
  head->cx = 128;
  head->cy = 124;
  out.at = start + sizeof(DLGTEMPLATE) / sizeof(WORD);
  out.end = start + words;
  Word(&out, 0); /* no menu */
  Word(&out, 0); /* the dialog class */
  Text(&out, title);
  Word(&out, 8); /* the dialog font of Windows, which fits this screen */
  Text(&out, L"MS Shell Dlg");
  for (i = 0; i < sizeof Items / sizeof Items[0]; ++i) {
    const Item *item = &Items[i];
    AlignToDword(&out, start);
    Word(&out, (WORD)(item->style | WS_CHILD | WS_VISIBLE));
    Word(&out, (WORD)((item->style | WS_CHILD | WS_VISIBLE) >> 16));
    Word(&out, 0); /* extended style */
    Word(&out, 0);
    Word(&out, (WORD)item->x);
    Word(&out, (WORD)item->y);
    Word(&out, (WORD)item->cx);
    Word(&out, (WORD)item->cy);
    Word(&out, item->id);
    Word(&out, 0xFFFF);
    Word(&out, item->atom);
    Text(&out, item->text);
    Word(&out, 0); /* no creation data */
  }
  return head;
}
