; The installer for Windows: the program and its fonts into Program Files,
; a Start-menu entry, and an uninstaller listed among the installed programs.
; makensis gets VERSION, PROGRAM, ICON, WIZARD_BITMAP, LICENCE, PUBLISHER, HOMEPAGE,
; FONTS, FONT_LIST and OUTFILE from CMake.
; Debian's Wine has no 32-bit side, so the installer is 64-bit as well.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The welcome and finish pages show the game's icon, not the tool's picture.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tovrandel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Tovrandel starten"
!define MUI_FINISHPAGE_NOAUTOCLOSE
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${FONT_LIST}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrandel"

Name "Tovrandel"
; No line naming the installer's tool at the foot of its pages.
BrandingText " "
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tovrandel"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Tovrandel"
VIAddVersionKey /LANG=1031 "FileDescription" "Tovrandel installieren"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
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

  ; Also over an older version: its entry takes this one's values.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tovrandel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\tovrandel.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the system's list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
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
