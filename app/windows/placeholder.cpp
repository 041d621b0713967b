#include <windows.h>

// Stands in for the program until the Win32 back end's entry is here.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
