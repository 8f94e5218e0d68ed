; The setup program of the Nodera effects: Keyloom and Plateon go into the editor's
; Plugins\RTFx\Nodera folder, where their Help buttons look for their help files, and
; Panoglide with the JPEG library it loads from beside itself into Plugins\RTFx\Tarnwick, the
; plug-in folder the show editor names as its own.
;
; make-release.sh builds it in two passes, with the files of Layout.txt in LAYOUT (the
; Layout.nsh make-layout.py makes) and the licence in LICENSE:
;   makensis -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DMODULES=<folder of the built modules>
;            -DLAYOUT=<Layout.nsh> -DLICENSE=<licence text> -DOUTFILE=<setup program>
;            (-DUNINSTALLER_OUT=<file> | -DREMOVER=<file>) NoderaEffects.nsi
; The first pass (UNINSTALLER_OUT) leaves the uninstaller proper in that file; Remover.nsi
; wraps it into the program setup installs as the uninstaller (REMOVER, the second pass),
; which runs it and returns only when it has finished.
;
; Silent: /S installs every effect into the editor's folder, or with /D=FOLDER into FOLDER
; (given last, unquoted). Exit code 2: silent, no /D= and the editor is not installed.

!ifndef VERSION | VERSION_QUAD | MODULES | OUTFILE | LAYOUT | LICENSE
  !error "define VERSION, VERSION_QUAD, MODULES, LAYOUT, LICENSE and OUTFILE"
!endif
!ifndef UNINSTALLER_OUT
  !ifndef REMOVER
    !error "define UNINSTALLER_OUT (first pass) or REMOVER (second pass)"
  !endif
!endif
!ifdef UNINSTALLER_OUT
  !uninstfinalize 'cp "%1" "${UNINSTALLER_OUT}"'
!else
  ; The uninstaller's code is in the first pass's uninstaller, inside REMOVER.
  !pragma warning disable 6020
!endif

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WordFunc.nsh

!define PRODUCT "Nodera Effects"
!define PUBLISHER "Nodera"
; The project has no web address of its own yet: the list entry names none.
!define HOST "Pinnacle Studio 9"
; Where the editor records its installation folder; the overlay effects' Help reads the same
; value. A 32-bit installer reads the 32-bit view, where a 32-bit editor writes it.
!define HOST_KEY "Software\Pinnacle Systems\Studio 9"
!define HOST_VALUE "Main path"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\NoderaEffects"
!define UNINSTALLER "Uninstall Nodera Effects.exe"

!include "${LAYOUT}"
; The uninstaller sits beside Keyloom; the texts name the overlay effects' folder and
; Panoglide's.
!define NODERA_DIR "${KEYLOOM_DIR}"
!define TARNWICK_DIR "${PANOGLIDE_DIR}"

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
Var UninstallFrom

!define MUI_ABORTWARNING
!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_WELCOMEPAGE_TITLE "Welcome to ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Setup installs three video effects for ${HOST}:$\r$\n$\r$\n\
Keyloom lays a movie clip over the video and keys it by colour.$\r$\n\
Plateon lays a still picture over the video with an opacity.$\r$\n\
Panoglide turns one still picture into moving video, with its own show editor.$\r$\n$\r$\n\
Close ${HOST} before you go on.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "$DirIntro"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "${HOST} folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$UninstallFrom"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Uninstalling from:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Deletes every file any component installs from the installation under ROOT, then the
; folders that setup made there (listed innermost first in the uninstall entry) when they are
; empty: folders the user had stay, and so does anything the user put in ours.
!macro RemoveInstallation ROOT
  !insertmacro DeleteInstalledFiles "${ROOT}"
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

; Notes FOLDER as one setup makes (the next MadeFolder value) when it does not exist yet.
!macro NoteMadeFolder FOLDER
  ${IfNot} ${FileExists} "${FOLDER}\*.*"
    IntOp $R3 $R3 + 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder$R3" "${FOLDER}"
  ${EndIf}
!macroend

Section "-previous installation"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    !insertmacro RemoveInstallation $0
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  ; The folders that do not exist yet are setup's to remove again, innermost first: the
  ; layout's, then the chosen folder and its missing parents.
  StrCpy $R3 0
  !insertmacro NoteLayoutFolders
  StrCpy $R5 "$INSTDIR"
  ${Do}
    ${IfThen} ${FileExists} "$R5\*.*" ${|} ${ExitDo} ${|}
    IntOp $R3 $R3 + 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder$R3" "$R5"
    ${GetParent} $R5 $R5
    ${IfThen} $R5 == "" ${|} ${ExitDo} ${|}
  ${Loop}
SectionEnd

Section "Keyloom" SecKeyloom
  !insertmacro Install_Keyloom
SectionEnd

Section "Plateon" SecPlateon
  !insertmacro Install_Plateon
SectionEnd

Section "Panoglide" SecPanoglide
  !insertmacro Install_Panoglide
SectionEnd

Section "-uninstaller and list entry"
  SetOutPath "$INSTDIR\${NODERA_DIR}"
!ifdef REMOVER
  File "/oname=${UNINSTALLER}" "${REMOVER}"
!else
  ; Only for makensis to make the uninstaller; this pass's setup program is not used.
  WriteUninstaller "$TEMP\uninstaller.exe"
!endif
  StrCpy $R9 0
  !insertmacro AddInstalledSizes "$INSTDIR"
  !insertmacro AddFileSize "$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"
  IntOp $R9 $R9 + 1023
  IntOp $R9 $R9 / 1024
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${NODERA_DIR}\${UNINSTALLER}",0'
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
  ${IfNot} ${FileExists} "$0\${KEYLOOM_FILE}"
  ${AndIfNot} ${FileExists} "$0\${PLATEON_FILE}"
  ${AndIfNot} ${FileExists} "$0\${PANOGLIDE_FILE}"
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${KEYLOOM_FILE}"
    !insertmacro UnselectSection ${SecKeyloom}
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${PLATEON_FILE}"
    !insertmacro UnselectSection ${SecPlateon}
  ${EndIf}
  ${IfNot} ${FileExists} "$0\${PANOGLIDE_FILE}"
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

; The uninstaller runs for the folder it sits in, ${NODERA_DIR} below the installation
; folder.
Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LATER=" $R3
  ${IfNot} ${Errors}
    Call un.RemoveRemover
    Quit
  ${EndIf}
  StrCpy $0 $INSTDIR
  ${For} $1 1 ${KEYLOOM_DIR_DEPTH}
    ${GetParent} $0 $0
  ${Next}
  StrCpy $UninstallFrom "${PRODUCT} will be removed from $0:$\r$\n\
Keyloom and Plateon from $0\${NODERA_DIR},$\r$\n\
Panoglide and its JPEG library from $0\${TARNWICK_DIR}."
  StrCpy $INSTDIR $0
FunctionEnd

; The remover (Remover.nsi) that started this uninstaller moves itself out of its folder
; first, so that everything is gone when it returns. Where a running program's file cannot
; be moved (under Wine), it is still there now: once it has ended, a copy of this
; uninstaller (/LATER=the folders setup made, each followed by "|") removes it and the
; folders it kept.
Function un.RemoveRemover
  StrCpy $R4 "$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"
  ${For} $R1 1 300
    ${IfNot} ${FileExists} $R4
      ${Break}
    ${EndIf}
    Delete $R4
    Sleep 100
  ${Next}
  StrCpy $R1 1
  ${Do}
    ClearErrors
    ${WordFind} $R3 "|" "E+$R1" $R2
    ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
    RMDir $R2
    IntOp $R1 $R1 + 1
  ${Loop}
FunctionEnd

Section "Uninstall"
  !insertmacro RemoveInstallation $INSTDIR
  ${If} ${FileExists} "$INSTDIR\${NODERA_DIR}\${UNINSTALLER}"
    StrCpy $R1 1
    StrCpy $R3 ""
    ${Do}
      ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "MadeFolder$R1"
      ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
      StrCpy $R3 "$R3$R2|"
      IntOp $R1 $R1 + 1
    ${Loop}
    CopyFiles /SILENT "$EXEPATH" "$TEMP\Nodera Effects cleanup.exe"
    Exec '"$TEMP\Nodera Effects cleanup.exe" /S /LATER=$R3 _?=$INSTDIR'
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
