// The window handle of the screens, an opaque native pointer.
#pragma once

typedef struct HWND__* HWND;
