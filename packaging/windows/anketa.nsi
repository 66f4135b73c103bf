; Installer of the questionnaire and its report program for 64-bit Windows.
;
; Built by scripts/windows/package.sh, which passes:
;   VERSION   the program's version, e.g. 1.0
;   VERSION4  the same as four numbers for the file properties, e.g. 1.0.0.0
;   FILES     a generated include with the macros InstallFiles and
;             UninstallFiles: every file of the staged programs
;   OUTFILE   where to write the installer
;
; Installs for every user of the computer into Program Files. The class's
; folder (Save.txt, class lists, results) is never there: it is chosen on a
; page of its own or given with /FOLDER=..., kept in HKLM\Software\anketa
; and passed by both Start menu shortcuts.
;
; Silent installation for an administrator:
;   anketa-1.0-setup.exe /S /FOLDER=\\server\anketa
;   anketa-1.0-setup.exe /S /FOLDER="D:\Анкета 9Б"
; The folder is written with backslashes (a / would end the option) and,
; with spaces, in quotes after the = sign.
; Without /FOLDER the folder of the previous installation is kept, or on the
; first one the folder «Анкета» in the public documents is taken. Exit code 0
; when installed, 2 when refused (no administrator, the folder unusable).

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!macro Require NAME
  !ifndef ${NAME}
    !error "${NAME} is not defined: the installer is built by scripts/windows/package.sh"
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require VERSION4
!insertmacro Require FILES
!insertmacro Require OUTFILE

!define PRODUCT "Анкета школьника"
!define PUBLISHER "The anketa developers"
!define APP_KEY "Software\anketa"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\anketa"
!define ANKETA_LINK "$SMPROGRAMS\Анкета школьника.lnk"
!define REPORT_LINK "$SMPROGRAMS\Отчёт по анкетам.lnk"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include "${FILES}"

; In quotes: the installer's Russian texts put the name where a noun would
; change its ending («Программа установит «Анкета школьника»...»).
Name "«${PRODUCT}»"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\anketa"
InstallDirRegKey HKLM "${APP_KEY}" "InstallDir"
ShowInstDetails show
ShowUninstDetails show
BrandingText "anketa ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${PRODUCT}»"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"

; The class's folder, as the programs get it.
Var DataDir
Var FolderPage
Var FolderEdit

!define MUI_ABORTWARNING
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Анкета будет удалена с этого компьютера. Папка класса «$DataDir» с ответами учеников и отчётами останется на месте."

!insertmacro MUI_PAGE_DIRECTORY
Page custom FolderPageShow FolderPageLeave
!insertmacro MUI_PAGE_INSTFILES

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; --- The class's folder -----------------------------------------------------

; Whether $R3 is the folder $R2 or lies inside it; sets $R4 to 1 or 0.
Function IsInside
  StrLen $R5 $R2
  StrCpy $R6 $R3 $R5
  StrCpy $R7 $R3 1 $R5
  StrCpy $R4 0
  ${If} $R6 == $R2
  ${AndIf} $R7 == ""
    StrCpy $R4 1
  ${ElseIf} $R6 == $R2
  ${AndIf} $R7 == "\"
    StrCpy $R4 1
  ${EndIf}
FunctionEnd

; Makes a folder as the user typed it ($R0) into the one the programs get:
; quotes and spaces around it dropped, / turned into \, no \ at the end
; (except after a drive letter). Sets $R1 to what is wrong with it, or to "".
; Only full paths are taken: D:\Анкета or \\server\anketa.
Function CheckFolder
  StrCpy $R1 ""
  ; quotes and spaces around
  ${Do}
    StrCpy $R2 $R0 1
    ${If} $R2 == " "
    ${OrIf} $R2 == '"'
      StrCpy $R0 $R0 "" 1
    ${Else}
      ${ExitDo}
    ${EndIf}
  ${Loop}
  ${Do}
    StrCpy $R2 $R0 1 -1
    ${If} $R2 == " "
    ${OrIf} $R2 == '"'
      StrCpy $R0 $R0 -1
    ${Else}
      ${ExitDo}
    ${EndIf}
  ${Loop}
  ; / into \; a quote inside cannot be part of a path
  StrCpy $R3 ""
  StrCpy $R4 0
  ${Do}
    StrCpy $R2 $R0 1 $R4
    ${If} $R2 == ""
      ${ExitDo}
    ${ElseIf} $R2 == "/"
      StrCpy $R2 "\"
    ${ElseIf} $R2 == '"'
      StrCpy $R1 "В пути к папке не может быть кавычек."
      Return
    ${EndIf}
    StrCpy $R3 "$R3$R2"
    IntOp $R4 $R4 + 1
  ${Loop}
  StrCpy $R0 $R3
  ; no backslash at the end, except in a drive root such as D:\.
  ${Do}
    StrLen $R2 $R0
    StrCpy $R3 $R0 1 -1
    ${If} $R3 == "\"
    ${AndIf} $R2 > 3
      StrCpy $R0 $R0 -1
    ${Else}
      ${ExitDo}
    ${EndIf}
  ${Loop}

  ${If} $R0 == ""
    StrCpy $R1 "Укажите папку класса."
    Return
  ${EndIf}
  StrCpy $R2 $R0 2
  StrCpy $R3 $R0 1 1
  StrCpy $R4 $R0 1 2
  ${If} $R2 == "\\"
    ; \\server\share: a server name, a \ and something after it
    StrCpy $R3 $R0 "" 2
    StrCpy $R4 0
    StrCpy $R5 -1
    ${Do}
      StrCpy $R2 $R3 1 $R4
      ${If} $R2 == ""
        ${ExitDo}
      ${ElseIf} $R2 == "\"
        StrCpy $R5 $R4
        ${ExitDo}
      ${EndIf}
      IntOp $R4 $R4 + 1
    ${Loop}
    IntOp $R4 $R5 + 1
    StrCpy $R2 $R3 1 $R4
    ${If} $R5 < 1
    ${OrIf} $R2 == ""
      StrCpy $R1 "Сетевую папку укажите полностью, с именем сервера и общей папки: \\server\anketa."
      Return
    ${EndIf}
  ${ElseIf} $R3 != ":"
  ${OrIf} $R4 != "\"
    StrCpy $R1 "Укажите полный путь к папке, например D:\Анкета или \\server\anketa."
    Return
  ${EndIf}

  ; Pupils cannot write into the program folders, and the programs would
  ; find their data beside themselves.
  StrCpy $R3 $R0
  ${ForEach} $R8 0 3 + 1
    ${If} $R8 == 0
      StrCpy $R2 $INSTDIR
    ${ElseIf} $R8 == 1
      StrCpy $R2 $PROGRAMFILES64
    ${ElseIf} $R8 == 2
      StrCpy $R2 $PROGRAMFILES32
    ${Else}
      StrCpy $R2 $WINDIR
    ${EndIf}
    Call IsInside
    ${If} $R4 == 1
      StrCpy $R1 "Папка класса не может лежать в «$R2»: ученики не могут туда писать. Выберите другую, например в общих документах."
      Return
    ${EndIf}
  ${Next}
FunctionEnd

; The folder on the command line (/FOLDER=...) or of the previous
; installation, otherwise «Анкета» in the public documents.
Function InitFolder
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/FOLDER=" $R1
  ${IfNot} ${Errors}
    StrCpy $DataDir $R1
    Return
  ${EndIf}
  ReadRegStr $DataDir HKLM "${APP_KEY}" "Folder"
  ${If} $DataDir == ""
    StrCpy $DataDir "$DOCUMENTS\Анкета"
  ${EndIf}
FunctionEnd

Function FolderPageShow
  !insertmacro MUI_HEADER_TEXT "Папка класса" "Где анкета берёт Save.txt и списки классов и куда пишет ответы учеников."
  nsDialogs::Create 1018
  Pop $FolderPage
  ${If} $FolderPage == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 58u "В этой папке анкета ищет Save.txt и списки классов (9Б.xls и другие) и сохраняет ответы учеников. С ней работают оба ярлыка в меню «Пуск». Ученикам нужно право писать в неё. Отчёт сюда не пишется: в нём данные учеников, и каждый, кто его строит, получает его в своих «Документах», в папке «Отчёты по анкетам»."
  Pop $0
  ${NSD_CreateText} 0 60u 245u 13u "$DataDir"
  Pop $FolderEdit
  ${NSD_CreateBrowseButton} 250u 59u 50u 15u "Обзор..."
  Pop $0
  ${NSD_OnClick} $0 FolderPageBrowse
  ${NSD_CreateLabel} 0 82u 100% 40u "Подойдёт и общая сетевая папка, например \\server\anketa: тогда все компьютеры класса пишут в одну папку. Папка на этом компьютере будет создана, если её нет."
  Pop $0
  nsDialogs::Show
FunctionEnd

Function FolderPageBrowse
  ${NSD_GetText} $FolderEdit $0
  nsDialogs::SelectFolderDialog "Выберите папку класса" $0
  Pop $0
  ${If} $0 != error
    ${NSD_SetText} $FolderEdit $0
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  ${NSD_GetText} $FolderEdit $R0
  Call CheckFolder
  ${If} $R1 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $R1
    Abort
  ${EndIf}
  StrCpy $DataDir $R0
  ${NSD_SetText} $FolderEdit $DataDir
FunctionEnd

; --- Installation -----------------------------------------------------------

!macro RequireAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "Установить анкету для всех пользователей может только администратор компьютера." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext all
  SetRegView 64
  !insertmacro RequireAdmin
  Call InitFolder
  ; In silent mode there is no page to correct a wrong folder.
  ${If} ${Silent}
    StrCpy $R0 $DataDir
    Call CheckFolder
    ${If} $R1 != ""
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $DataDir $R0
  ${EndIf}
FunctionEnd

Section "anketa" SecMain
  SectionIn RO

  ; An earlier installation goes first, by its own uninstaller, so that no
  ; file it had and this one has not stays behind, here or in another
  ; program folder. The class's folder is registered again below.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Удаляется прежняя установка из «$0»..."
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir $0
  ${EndIf}

  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The class's folder. A folder on this computer is made when missing and
  ; opened to every user of the computer (BUILTIN\Users may change files), so
  ; that a pupil can raise the counter of a results file another login
  ; created. A network folder is the server's business.
  StrCpy $1 $DataDir 2
  ${If} $1 == "\\"
    ${IfNot} ${FileExists} "$DataDir\*.*"
      DetailPrint "Сетевая папка «$DataDir» сейчас недоступна; ярлыки всё равно указывают на неё."
    ${EndIf}
  ${ElseIfNot} ${FileExists} "$DataDir\*.*"
    CreateDirectory $DataDir
    ${IfNot} ${FileExists} "$DataDir\*.*"
      MessageBox MB_OK|MB_ICONSTOP "Не удалось создать папку «$DataDir». Сетевую папку укажите по имени сервера: \\server\anketa." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    DetailPrint "Создана папка класса «$DataDir»."
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$DataDir" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0
    ; An empty Save.txt: the results go into the folder itself, and the
    ; questionnaire's first start finds its settings.
    FileOpen $0 "$DataDir\Save.txt" w
    FileClose $0
  ${EndIf}

  WriteRegStr HKLM "${APP_KEY}" "Folder" $DataDir
  WriteRegStr HKLM "${APP_KEY}" "InstallDir" $INSTDIR

  ; A drive root D:\ would end the quoted argument in \", which a program
  ; reads as a quote; D:\. is the same folder.
  StrCpy $1 $DataDir 1 -1
  ${If} $1 == "\"
    StrCpy $2 "$DataDir."
  ${Else}
    StrCpy $2 $DataDir
  ${EndIf}

  ; Both shortcuts get the folder as an argument; the questionnaire starts
  ; in it as well. The working directory is taken from $OUTDIR, set here
  ; without SetOutPath so that nothing is created for it.
  StrCpy $OUTDIR $DataDir
  CreateShortcut "${ANKETA_LINK}" "$INSTDIR\anketa.exe" '"$2"' "$INSTDIR\anketa.exe" 0 SW_SHOWNORMAL "" "Анкета школьника (папка класса: $DataDir)"
  ; The report's window reads the class's folder and writes the report into
  ; the Documents of whoever builds it, never into the folder every pupil
  ; may read: it starts in the program's folder, not in the class's.
  StrCpy $OUTDIR $INSTDIR
  CreateShortcut "${REPORT_LINK}" "$INSTDIR\anketa-report-window.exe" '"$2"' "$INSTDIR\anketa-report-window.exe" 0 SW_SHOWNORMAL "" "Отчёт по ответам в папке класса $DataDir"
  SetOutPath $INSTDIR

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\anketa.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" $INSTDIR
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} $INSTDIR "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; --- Removal ----------------------------------------------------------------

Function un.onInit
  SetShellVarContext all
  SetRegView 64
  !insertmacro RequireAdmin
  ReadRegStr $DataDir HKLM "${APP_KEY}" "Folder"
FunctionEnd

; Removes what the installation put in; the class's folder is left alone.
Section "Uninstall"
  Delete "${ANKETA_LINK}"
  Delete "${REPORT_LINK}"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir $INSTDIR
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${APP_KEY}"
SectionEnd
