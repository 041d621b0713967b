; The installer for Windows: the program and its fonts into Program Files,
; a Start-menu entry, and an uninstaller listed among the installed programs.
; makensis gets VERSION, PROGRAM, ICON, FONTS, FONT_LIST and OUTFILE from CMake.
; Debian's Wine has no 32-bit side, so the installer is 64-bit as well.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!include "MUI2.nsh"
!include "${FONT_LIST}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrandel"

Name "Tovrandel"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tovrandel"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Tovrandel"
VIAddVersionKey /LANG=1031 "FileDescription" "Tovrandel installieren"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Tovrandel"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=tovrandel.exe" "${PROGRAM}"
  SetOutPath "$INSTDIR\fonts"
  !insertmacro InstallFonts
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Tovrandel.lnk" "$INSTDIR\tovrandel.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tovrandel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\tovrandel.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a saved game in the folder stays,
; and with it the folder.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tovrandel.lnk"
  Delete "$INSTDIR\tovrandel.exe"
  !insertmacro RemoveFonts
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
