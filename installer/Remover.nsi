; "Uninstall Nodera Effects.exe", the program setup installs as the uninstaller: it runs the
; uninstaller proper (UNINSTALLER, made by the first pass over NoderaEffects.nsi) and returns
; only when that has finished, so a script that starts it, /S or not, and waits finds the
; files gone. The uninstaller proper runs from the temporary folder for the folder this
; program sits in; this program first moves itself there too (a running program can be
; moved, not deleted), so that its folder can go, and back when the uninstall is cancelled.
;
; makensis -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DUNINSTALLER=<file> -DOUTFILE=<file> Remover.nsi

!ifndef VERSION | VERSION_QUAD | UNINSTALLER | OUTFILE
  !error "define VERSION, VERSION_QUAD, UNINSTALLER and OUTFILE"
!endif

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
SilentInstall silent
Name "Nodera Effects ${VERSION}"
OutFile "${OUTFILE}"
Icon "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "Nodera Effects"
VIAddVersionKey "CompanyName" "Nodera"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Nodera Effects ${VERSION} Uninstall"
VIAddVersionKey "LegalCopyright" "Nodera"

!include FileFunc.nsh
!include LogicLib.nsh

Section
  InitPluginsDir
  StrCpy $0 $EXEDIR
  ${GetParameters} $1
  File "/oname=$PLUGINSDIR\Uninstall.exe" "${UNINSTALLER}"
  ClearErrors
  Rename "$EXEPATH" "$PLUGINSDIR\$EXEFILE"
  StrCpy $3 0
  ${IfNot} ${Errors}
    StrCpy $3 1
  ${EndIf}
  ClearErrors
  ExecWait '"$PLUGINSDIR\Uninstall.exe" $1 _?=$0' $2
  ${If} ${Errors}
    StrCpy $2 2
  ${EndIf}
  ; Cancelled or failed: the effects are still there, and so is their uninstaller.
  ${If} $2 != 0
  ${AndIf} $3 == 1
    Rename "$PLUGINSDIR\$EXEFILE" "$EXEPATH"
  ${EndIf}
  SetErrorLevel $2
SectionEnd
