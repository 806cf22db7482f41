#pragma once

// Marks a text the program shows as one to translate, in `context`: the
// translation tools (Qt Linguist's lupdate, told this name) find it here,
// and the window or message box that shows it translates it then. The text
// itself stays as written, so the program's English is unchanged.
#define CANTALO_TEXT(context, text) text
