// The Win32 desktop; grows with the back end.
