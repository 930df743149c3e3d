#pragma once
// Ids of the resources carried in the executable; shared by the .rc file.

#define IDI_MAINICON 1
#define IDR_FACE_SMALL 101
#define IDR_FACE_LARGE 102
