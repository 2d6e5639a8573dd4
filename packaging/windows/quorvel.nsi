; The Windows installer (cmake --build --preset windows --target windows_installer).
; makensis is given VERSION, VERSION_QUAD, STAGE (the laid-out folder), ICON and
; OUTFILE. The game goes to Program Files\Quorvel, with a Start menu entry and
; an entry in the list of installed programs; the uninstaller removes what was
; installed and leaves the player's files (%APPDATA%\quorvel,
; %LOCALAPPDATA%\quorvel) unless the player asks for them to go too.
Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"
!insertmacro un.GetOptions

!define APP "Quorvel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "CompanyName" "The Quorvel developers"
VIAddVersionKey "LegalCopyright" "MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvel.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APP} needs 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Section "${APP}"
  SetOutPath "$INSTDIR"
  File "${STAGE}\quorvel.exe"
  File "${STAGE}\quorvel-sim.exe"
  File "${STAGE}\story(0).csv"
  File "${STAGE}\story(0).en.csv"
  File "${STAGE}\LICENSE"
  File /r "${STAGE}\item"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quorvel.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Quorvel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\quorvel.exe"
  Delete "$INSTDIR\quorvel-sim.exe"
  Delete "$INSTDIR\story(0).csv"
  Delete "$INSTDIR\story(0).en.csv"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\Log.txt"
  RMDir /r "$INSTDIR\item"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The player's settings, scores and replays stay unless asked for (in a
  ; silent uninstall, /REMOVEPLAYERFILES asks).
  SetShellVarContext current
  ${GetOptions} $CMDLINE "/REMOVEPLAYERFILES" $0
  IfErrors 0 remove
  IfSilent keep
  MessageBox MB_YESNO|MB_DEFBUTTON2|MB_ICONQUESTION \
    "Remove your settings, scores and replays too?$\r$\n($APPDATA\quorvel, $LOCALAPPDATA\quorvel)" \
    IDYES remove
  Goto keep
  remove:
    RMDir /r "$APPDATA\quorvel"
    RMDir /r "$LOCALAPPDATA\quorvel"
  keep:
SectionEnd
