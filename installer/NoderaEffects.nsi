; The setup program of the Nodera effects: Keyloom and Plateon go into the editor's
; Plugins\RTFx\Nodera folder, where their Help buttons look for their help files, and
; Panoglide with the JPEG library it loads from beside itself into Plugins\RTFx\Tarnwick, the
; plug-in folder the show editor names as its own.
;
; makensis -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DMODULES=<folder of the built modules>
;          -DOUTFILE=<setup program> NoderaEffects.nsi
;
; Silent: /S installs every effect into the editor's folder, or with /D=FOLDER into FOLDER
; (given last, unquoted). Exit code 2: silent, no /D= and the editor is not installed.

!ifndef VERSION | VERSION_QUAD | MODULES | OUTFILE
  !error "define VERSION, VERSION_QUAD, MODULES and OUTFILE"
!endif

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Nodera Effects"
!define PUBLISHER "Nodera"
!define ABOUT_URL "https://www.nodera.example/effects/"
!define HOST "Pinnacle Studio 9"
; Where the editor records its installation folder; the overlay effects' Help reads the same
; value. A 32-bit installer reads the 32-bit view, where a 32-bit editor writes it.
!define HOST_KEY "Software\Pinnacle Systems\Studio 9"
!define HOST_VALUE "Main path"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\NoderaEffects"
!define NODERA_DIR "Plugins\RTFx\Nodera"
!define TARNWICK_DIR "Plugins\RTFx\Tarnwick"
!define UNINSTALLER "Uninstall Nodera Effects.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; No InstallDir: an empty $INSTDIR in .onInit tells that /D= was not given.

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Var DirIntro

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "$DirIntro"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "${HOST} folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Deletes every file any component installs from the installation under ROOT, then the
; folders that setup made there (listed innermost first in the uninstall entry) when they are
; empty: folders the user had stay, and so does anything the user put in ours.
!macro RemoveInstallation ROOT
  Delete "${ROOT}\${NODERA_DIR}\Keyloom.fex"
  Delete "${ROOT}\${NODERA_DIR}\Plateon.fex"
  Delete "${ROOT}\${TARNWICK_DIR}\Panoglide.fex"
  Delete "${ROOT}\${TARNWICK_DIR}\TarnwickJpeg.dll"
  Delete "${ROOT}\${NODERA_DIR}\${UNINSTALLER}"
  StrCpy $R1 1
  ${Do}
    ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "MadeFolder$R1"
    ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
    RMDir $R2
    IntOp $R1 $R1 + 1
  ${Loop}
!macroend

Function .onInit
  ${If} $INSTDIR != ""
    StrCpy $DirIntro "Setup installs the effects into the folder given."
  ${Else}
    ; An installed copy is upgraded where it is.
    ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR != ""
      StrCpy $DirIntro "The effects are installed in this folder; setup replaces them there."
    ${Else}
      ReadRegStr $INSTDIR HKLM "${HOST_KEY}" "${HOST_VALUE}"
      ${If} $INSTDIR != ""
        StrCpy $DirIntro "${HOST} is installed in this folder."
      ${Else}
        ${If} ${Silent}
          SetErrorLevel 2
          Quit
        ${EndIf}
        MessageBox MB_OK|MB_ICONEXCLAMATION "${HOST} is not installed on this computer: its installation folder is not in the registry.$\n$\nChoose the folder to install the effects into on the next pages."
        StrCpy $INSTDIR "$PROGRAMFILES\Pinnacle\Studio 9"
        StrCpy $DirIntro "${HOST} is not installed on this computer. Choose the folder to install the effects into."
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Call ChooseInstalledEffects
  StrCpy $DirIntro "$DirIntro$\r$\n$\r$\nKeyloom and Plateon go into its ${NODERA_DIR} folder, where their Help buttons look for their help files; Panoglide and its JPEG library into ${TARNWICK_DIR}, the plug-in folder of Panoglide's show editor. The editor loads effects from its Plugins\RTFx folder."
FunctionEnd

; Adds FILE's size in bytes to $R9 when the file exists.
!macro AddFileSize FILE
  ClearErrors
  FileOpen $R0 "${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $R0 0 END $R1
    FileClose $R0
    IntOp $R9 $R9 + $R1
  ${EndIf}
!macroend

Section "-previous installation"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    !insertmacro RemoveInstallation $0
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  ; The folders that do not exist yet are setup's to remove again, innermost first.
  StrCpy $R3 0
  ${ForEach} $R4 1 5 + 1
    ${Select} $R4
      ${Case} 1
        StrCpy $R5 "$INSTDIR\${NODERA_DIR}"
      ${Case} 2
        StrCpy $R5 "$INSTDIR\${TARNWICK_DIR}"
      ${Case} 3
        StrCpy $R5 "$INSTDIR\Plugins\RTFx"
      ${Case} 4
        StrCpy $R5 "$INSTDIR\Plugins"
      ${Case} 5
        StrCpy $R5 "$INSTDIR"
    ${EndSelect}
    ${Do}
      ${IfThen} ${FileExists} "$R5\*.*" ${|} ${ExitDo} ${|}
      IntOp $R3 $R3 + 1
      WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder$R3" "$R5"
      ; Above the chosen folder, its missing parents too.
      ${IfThen} $R4 != 5 ${|} ${ExitDo} ${|}
      ${GetParent} $R5 $R5
      ${IfThen} $R5 == "" ${|} ${ExitDo} ${|}
    ${Loop}
  ${Next}
SectionEnd

Section "Keyloom" SecKeyloom
  SetOutPath "$INSTDIR\${NODERA_DIR}"
  File "${MODULES}/Keyloom.fex"
SectionEnd

Section "Plateon" SecPlateon
  SetOutPath "$INSTDIR\${NODERA_DIR}"
  File "${MODULES}/Plateon.fex"
SectionEnd

Section "Panoglide" SecPanoglide
  SetOutPath "$INSTDIR\${TARNWICK_DIR}"
  File "${MODULES}/Panoglide.fex"
  File "${MODULES}/TarnwickJpeg.dll"
SectionEnd

Section "-uninstaller and list entry"
  SetOutPath "$INSTDIR\${NODERA_DIR}"
  WriteUninstaller "$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"
  StrCpy $R9 0
  !insertmacro AddFileSize "$INSTDIR\${NODERA_DIR}\Keyloom.fex"
  !insertmacro AddFileSize "$INSTDIR\${NODERA_DIR}\Plateon.fex"
  !insertmacro AddFileSize "$INSTDIR\${TARNWICK_DIR}\Panoglide.fex"
  !insertmacro AddFileSize "$INSTDIR\${TARNWICK_DIR}\TarnwickJpeg.dll"
  !insertmacro AddFileSize "$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"
  IntOp $R9 $R9 + 1023
  IntOp $R9 $R9 / 1024
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${ABOUT_URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${NODERA_DIR}\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R9
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Over an installed copy, the effects it holds are the ones ticked (a silent upgrade keeps
; the choice made before); all three when it holds none.
Function ChooseInstalledEffects
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${NODERA_DIR}\Keyloom.fex"
  ${AndIfNot} ${FileExists} "$0\${NODERA_DIR}\Plateon.fex"
  ${AndIfNot} ${FileExists} "$0\${TARNWICK_DIR}\Panoglide.fex"
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${NODERA_DIR}\Keyloom.fex"
    !insertmacro UnselectSection ${SecKeyloom}
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${NODERA_DIR}\Plateon.fex"
    !insertmacro UnselectSection ${SecPlateon}
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${TARNWICK_DIR}\Panoglide.fex"
    !insertmacro UnselectSection ${SecPanoglide}
  ${EndIf}
FunctionEnd

; Next stays off while no effect is chosen.
Function .onSelChange
  GetDlgItem $0 $HWNDPARENT 1
  ${If} ${SectionIsSelected} ${SecKeyloom}
  ${OrIf} ${SectionIsSelected} ${SecPlateon}
  ${OrIf} ${SectionIsSelected} ${SecPanoglide}
    EnableWindow $0 1
  ${Else}
    EnableWindow $0 0
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecKeyloom} "Lays a movie clip over the video and keys it by colour."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPlateon} "Lays a still picture over the video with an opacity."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPanoglide} "Turns one still picture into moving video along keyframes, with its own show editor."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  ; The uninstaller sits in <folder>\Plugins\RTFx\Nodera.
  ${GetParent} $INSTDIR $0
  ${GetParent} $0 $0
  ${GetParent} $0 $0
  !insertmacro RemoveInstallation $0
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
