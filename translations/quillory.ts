<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AboutPanel</name>
    <message>
        <source>A companion program to Cantaveil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions and Help:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillory Help Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy me a coffee</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Chart</name>
    <message>
        <source>a folder, not a song file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>larger than 16 MB, far too large for a song file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChartView</name>
    <message>
        <source>Transposed %1</source>
        <extracomment>Among the facts over a chart moved from its file&apos;s key: the semitones, as &quot;+2&quot; or &quot;-3&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>e.g. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For example %1; empty for none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: write minutes and seconds (45:00), hours as well (1:30:00), or minutes alone (45).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break before</source>
        <extracomment>The pause before a section of the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>A remark on one entry of the setlist (not a musical note).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On “%1” in this setlist only; the song file stays as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>capo 2, start with the chorus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time and Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With a start time, the setlist shows when each song and section starts. The target is the running time the setlist should have. Leave a field empty for none.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time: write hours and minutes of the day, as 21:00 or 9:30.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Setlist As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File exists and will be overwritten. Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This new setlist has not been saved. Save it before going on?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setlist “%1” has changes that are not saved. Save them before going on?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a name for the setlist; blanks alone are no name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was removed or renamed by another program since you opened it.

Keep mine writes your version again. Save mine as a copy stores it as “%2”.</source>
        <extracomment>%1 is the setlist&apos;s name, %2 the name its copy would take.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program since you opened it.

Reload shows their version instead of yours. Keep mine overwrites their version. Save mine as a copy keeps both: yours as “%2”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload</source>
        <extracomment>Shows the setlist as the other program left it.
----------
Throws the user&apos;s changes away and shows the setlist as its file is now.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep mine</source>
        <extracomment>Writes the user&apos;s version over the other program&apos;s.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save mine as a copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throw away your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reloading shows “%1” as the other program left it. The changes you made since you opened it are lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Return answers OK from the text field</source>
        <extracomment>The tip of OK in a dialog with a field of several lines, where Return is a new line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose</source>
        <extracomment>The dialog that moves a song of the setlist to another key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Semitones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The song file names no key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key %1, as in the song file</source>
        <extracomment>%1 is the song&apos;s key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key %1 (from %2)</source>
        <extracomment>%1 is the key reached, %2 the song&apos;s key in its file.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileOperations</name>
    <message>
        <source>No song folder is active.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This name cannot be a file name in the %1 folder.</source>
        <extracomment>%1 is the name of the folder that holds the setlist files, &quot;Setlists&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, an older file of this setlist, could not be removed (%2). Until it is removed, loading the setlist adds its entries again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setlist name must not be empty, must not contain any of the characters / \ : * ? &quot; &lt; &gt; | or control characters, and must not be a name that Windows keeps for devices (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9).</source>
        <extracomment>The device names are those of Windows and stay as they are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderReader</name>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>larger than 16 MB, far too large for a song or setlist file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the link points to nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder could not be read to its end: %1</source>
        <extracomment>%1 is the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than 100,000 entries, far too many for a setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the link leads out of the song folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GigPlan</name>
    <message>
        <source>on target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 over</source>
        <extracomment>How far a running time is beyond its target, as in &quot;1:10 over&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 under</source>
        <extracomment>How far a running time falls short of its target, as in &quot;29:03 under&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomePageManager</name>
    <message>
        <source>&lt;New Setlist&gt;</source>
        <extracomment>The title of a setlist that has no name yet.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setlist has no name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Setlist</source>
        <extracomment>The name that the printout gives a setlist that has no name yet.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryCheck</name>
    <message>
        <source>Setlist lines that name a song only by the beginning of several file names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs without a title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs without a duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs without energy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs with the same title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries that could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, line %2: %3, nearest song file %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All in order: %1 and %2 checked, nothing to report.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2):
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist lines that name no song</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conflict copies left by sync tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links that lead out of the song folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, a copy of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Books spelled in more than one way</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1, line %2: %3 begins %n song file name(s) and names %4 (the first by title), not %5</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n setlist(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LibraryCheckPage</name>
    <message>
        <source>Check Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song folder is active. Choose one in Settings first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking the song folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The song folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything is in order: %1 and %2 checked, nothing to mend.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n thing(s) to look at in %1 and %2. A click on one leads there.</source>
        <extracomment>%1 is how many songs, %2 how many setlists were checked (&quot;12 songs&quot;, &quot;1 setlist&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ListSplitter</name>
    <message>
        <source>Drag to give one of the lists more room; double-click to give each half</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist</source>
        <extracomment>A heading of the menu, over the undo and redo of the setlist&apos;s edits.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1[*] — Quillory</source>
        <extracomment>The window&apos;s title: %1 is the setlist&apos;s name. Keep [*]: the mark of unsaved changes goes there.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage</source>
        <extracomment>A heading of the menu, over the entries that change what the window shows.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Set Shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Set Shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sources</source>
        <extracomment>A heading of the menu, over the song folders to choose from.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (active)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Song</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Song</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeBar</name>
    <message>
        <source>Close this notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaperDialogs</name>
    <message>
        <source>For the floor: each section on a page of its own, the titles as large as fit, with the song&apos;s number and key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For the band: a table per section with artist, key, capo, tempo, length, start time and notes, and the breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The charts of the set&apos;s songs in their keys for tonight, each from a new page, after a page of contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaperText</name>
    <message>
        <source>%1: %2</source>
        <extracomment>In the chart book, in place of a chart whose file could not be read: the song&apos;s title and why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no song folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <extracomment>A column header of the band copy: the song&apos;s number in the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <extracomment>A column header of the band copy: the key a song is played in, with its transposition.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <extracomment>A column header of the band copy: the song&apos;s length.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>A column header of the band copy: the clock time the song starts.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>target %1, %2</source>
        <extracomment>The length a section should have and how its time meets it: &quot;target 45:00, 3:30 over&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>running time %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts %1, ends %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target %1, %2</source>
        <extracomment>The running time the setlist should have, and how its running time meets it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stage copy</source>
        <extracomment>A layout of the setlist on paper: the big titles, for the stage floor.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band copy</source>
        <extracomment>A layout of the setlist on paper: a table with every figure and note.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chart book</source>
        <extracomment>A layout of the setlist on paper: the charts of its songs, with contents.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <extracomment>The foot of every page of the band copy and the chart book.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (continued)</source>
        <extracomment>The heading of the pages over which a long section of the stage copy goes on.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferenceProblems</name>
    <message>
        <source>Preferences damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences not saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Printout</name>
    <message>
        <source>Tempo: none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo %1 bpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo %1–%2 bpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape of the songs before the first divider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape of an untitled section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape of %1</source>
        <extracomment>%1 is the title of a section of the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy 0–%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 target</source>
        <extracomment>The length that a section of the setlist should have, as in &quot;45:00 target&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 songs; running time: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts %1, ends %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target %1: %2.</source>
        <extracomment>%1 is the running time the setlist should have, %2 how its running time compares with it (&quot;on target&quot;, &quot;1:10 over&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuilloryCli</name>
    <message>
        <source>quillory-cli: %1 (quillory-cli --help lists the commands)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>skipped %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not write the output: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>setlist not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is an option of %2, not of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a FOLDER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes one FOLDER, not %2 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--time-between takes a number of seconds, not “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--columns takes key, capo and time, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chart needs a FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chart takes one FILE, not %1 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--transpose and --key cannot be given together</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--transpose takes a number of semitones, not “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--key takes a key such as A, F#m or Bb, not “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names no key to move from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is in %2, and %3 is in the other mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a FOLDER and a SETLIST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes a FOLDER and a SETLIST, not %2 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: quillory-cli songs FOLDER [--full-chordpro]
       quillory-cli check FOLDER [--json] [--full-chordpro]
       quillory-cli print FOLDER SETLIST [--time-between SECONDS] [--no-colors]
                          [--keep-numbers] [--columns key,capo,time] [--full-chordpro]
                          [--notes] [--targets] [--clock] [--shape] [--out FILE]
       quillory-cli csv FOLDER SETLIST [--time-between SECONDS] [--keep-numbers]
                        [--full-chordpro] [--out FILE]
       quillory-cli pdf FOLDER SETLIST --layout stage|band|book [--paper a4|letter]
                        [--time-between SECONDS] [--keep-numbers] [--full-chordpro]
                        [--out FILE]
       quillory-cli chart FILE [--transpose N | --key KEY] [--full-chordpro]
       quillory-cli --help | --version
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:
  songs   print the songs, books and setlists of a song folder as JSON
  check   report what in a song folder needs mending: setlist lines that name no
          song or name one only by a shared beginning, songs without a title,
          duration or energy, repeated titles, books spelled in more than one way,
          copies that sync tools left, links that lead out of the folder,
          entries that could not be read
  print   print a stored setlist as an HTML page, to FILE or standard output
  csv     write a stored setlist as CSV (UTF-8, comma separated), one row per
          entry and break, to FILE or standard output
  pdf     write a stored setlist as a PDF file: the stage copy (each section on a
          page, the titles large), the band copy (a table with every figure and
          note) or the chart book (contents, then the chart of each song)
  chart   print the chords and lyrics of a song file as text, each chord over
          the syllable it is played on

Options of check:
  --json                  the report as one JSON object

Options of print:
  --time-between SECONDS  seconds counted around each song (default 0)
  --no-colors             leave out the songs&apos; colors
  --keep-numbers          number the songs on across dividers
  --columns LIST          also print these columns after Artist (key, capo, time)
  --notes                 print the notes of the entries under their songs
  --targets               print the targets of the sections and of the setlist
  --clock                 print the clock time of each row and when the setlist
                          ends (with a start time in the setlist file)
  --shape                 draw the energy and tempo of each section
  --out FILE              write the page to FILE instead of standard output

Options of csv: --time-between, --keep-numbers and --out, as for print

Options of pdf:
  --layout LAYOUT         stage, band or book
  --paper SIZE            a4 or letter (default: as the language settings have it)
  --time-between, --keep-numbers as for print
  --out FILE              the file to write (default: SETLIST.pdf in the current
                          folder)

Options of chart:
  --transpose N           move the chords by N semitones (negative: down), spelt
                          with sharps or flats as the key reached is written
  --key KEY               move the chords from the song&apos;s {key} to KEY (A, F#m,
                          Bb major ...), spelt as KEY is written

Options of all:
  --full-chordpro         read ChordPro files in full: .chordpro and .crd files,
                          {meta} lines, h:mm:ss, UTF-16 and Windows-1252 files

  -h, --help              show this help
  -v, --version           show the version

Exit status: 0 done (check: nothing to report), 1 the output could not be written
(check: there is something to report; chart: the FILE could not be read), 2 a
wrong command line or a folder or setlist that does not exist (chart: a song
without a key, or in the other mode, for --key).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pdf needs --layout stage, band or book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--layout takes stage, band or book, not “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--paper takes a4 or letter, not “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowsModel</name>
    <message>
        <source>%1 songs, target %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section %1 of target %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break of %1 before it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: %1</source>
        <extracomment>A remark on the setlist entry (not a musical note); %1 is its text.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <extracomment>The header of the setlist&apos;s number column.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo</source>
        <extracomment>A column header: the song&apos;s tempo in beats per minute.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy</source>
        <extracomment>A column header: how energetic the song is, a number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <extracomment>A column header: the song&apos;s musical key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capo</source>
        <extracomment>A column header: the fret of the capo.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <extracomment>A column header: the song&apos;s time signature.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts</source>
        <extracomment>A column header: the clock time at which the entry starts.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song file in this folder is named like this line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its key</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Moved from %1 up %n semitone(s) in this setlist; the song file stays as it is</source>
        <extracomment>%1 is the song&apos;s key in its file (or &quot;its key&quot;); %n counts semitones.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moved from %1 down %n semitone(s) in this setlist; the song file stays as it is</source>
        <extracomment>%1 is the song&apos;s key in its file (or &quot;its key&quot;); %n counts semitones.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScreenBar</name>
    <message>
        <source>Back (Escape)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search title, artist, book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the songs whose title, artist or book has words starting with every word typed (Ctrl+F or /)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectorPopup</name>
    <message>
        <source>Views of the song folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type to narrow the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narrow the views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Views</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetlistActions</name>
    <message>
        <source>Clear</source>
        <extracomment>A button over the setlist: empties the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty the setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>A button over the setlist: loads a stored setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load a stored setlist (Ctrl+O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the setlist (Ctrl+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the setlist under a new name (Ctrl+Shift+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <extracomment>A button over the setlist: opens the setlist as a page to print.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the setlist as a page to print (Ctrl+P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Divider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Divider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Start Time and Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setlist not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is no longer in the folder: another program removed or renamed it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setlist could not be read. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song folder is active, so there is nowhere to save. Choose a song folder in Settings first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setlist could not be saved. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The printout is written into the active song folder, and none is active. Choose a song folder in Settings first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not printed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The printout could not be written. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printout written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The printout was written to %1, but no browser could be opened for it. Open that file in a web browser to print it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <extracomment>%1 names the step, as &quot;Delete 3 rows&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <extracomment>%1 names the step, as &quot;Delete 3 rows&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Note...</source>
        <extracomment>Opens the note of the song entry: a remark on it (not a musical note).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Divider...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Instruction...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start Time and Target...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transpose...</source>
        <extracomment>Moves the song of this setlist entry to another key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play from Here</source>
        <extracomment>Opens the stage view at this entry.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <extracomment>A command for the setlist: writes it as a CSV file, for spreadsheets.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the setlist as a CSV file, for spreadsheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <extracomment>The kinds of file the save dialog of Export CSV offers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setlist could not be written to %1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Add %n song(s)</source>
        <extracomment>An undo step: songs added to the setlist.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n row(s)</source>
        <extracomment>An undo step: rows taken out of the setlist.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n row(s)</source>
        <extracomment>An undo step: rows moved in the setlist.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <extracomment>A command for the setlist: writes it as a PDF file, in a layout to choose.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the setlist as a PDF file: stage copy, band copy or chart book (Ctrl+E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Setlist...</source>
        <extracomment>A command for the setlist: prints it on paper, with a preview.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the setlist, with a preview: stage copy, band copy or chart book (Ctrl+Shift+P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On %1 paper (Settings, Printout)</source>
        <extracomment>Under the layouts of Export PDF: %1 is the paper (A4 or Letter).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <extracomment>The kinds of file the save dialog of Export PDF offers.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetlistFiles</name>
    <message>
        <source>%1 could not be read: %2</source>
        <extracomment>%1 is a file, %2 the reason it could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetlistHistory</name>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetlistPrintPreview</name>
    <message>
        <source>Print Setlist — %1</source>
        <extracomment>The title of the print preview: %1 is the setlist&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <extracomment>The box on the print preview&apos;s tool bar that chooses the layout of the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetlistSide</name>
    <message>
        <source>--- move songs by dragging number column, remove with DEL ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to set when the setlist starts and how long it should run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 songs; running time: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>target %1: %2</source>
        <extracomment>%1 is the setlist&apos;s target length, %2 how far the setlist is from it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No note</source>
        <extracomment>Said on F1 for a setlist entry that has no note (a remark, not a musical note).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Your preferences in %1 could not be read, so Quillory starts with the default preferences. Before it saves any, the file is kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part of your preferences in %1 could not be read. Quillory uses what it could read; the file as it was is kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system gave no reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your preferences in %1 are larger than 4 MB, far larger than preferences can be, so Quillory does not read them and starts with the default preferences. Before it saves any, the file is kept as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillory could not save your preferences in %1: the file as it was could not be kept as %2 first (%3), and it is not written over before it is. Changes to the preferences last only until Quillory ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillory could not save your preferences in %1: %2. Changes to the preferences last only until Quillory ends.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t delete active source!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <extracomment>A heading: the options of what the window shows.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time around songs</source>
        <extracomment>The seconds counted between songs for the running time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show colors on startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset numbering on dividers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>The colour scheme: the desktop&apos;s own, light or dark.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>The colour scheme.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>The colour scheme.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System follows the desktop&apos;s light or dark setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes effect when Quillory starts next.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shown after Artist in both lists and in the printout.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <extracomment>The column of the songs&apos; musical keys.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capo</source>
        <extracomment>The column of the capo&apos;s fret.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes under their songs</source>
        <extracomment>The remarks on setlist entries, printed under their songs.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Targets of sections and setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape of each section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Song files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read ChordPro files in full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also reads .chordpro and .crd files, %1 lines, durations with hours, and files saved as UTF-16 or Windows-1252.</source>
        <extracomment>%1 is a line of the song files, as it is written in them.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sources</source>
        <extracomment>A heading: the song folders.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (active)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;path not set&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit this source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Source properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The active source can&apos;t be deleted. Make another source active in the menu first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stage</source>
        <extracomment>A heading: the options of the stage view, which plays the setlist over the whole screen.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light stage screen</source>
        <extracomment>The stage view in dark text on white instead of light text on black.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper for PDF and printing</source>
        <extracomment>The paper that PDF files of setlists and printed setlists take.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic: %1</source>
        <extracomment>The paper that follows the language settings: %1 is A4 or Letter.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic follows the language settings: Letter in North and Central America, Chile, Colombia, Venezuela and the Philippines, A4 elsewhere</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShapeStrip</name>
    <message>
        <source>Shape of the sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy and tempo of the setlist&apos;s songs, song by song; a click selects the song.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The energy and tempo of the setlist&apos;s songs show here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy (0–%1)</source>
        <extracomment>The legend of the line of the songs&apos; energy (how lively they are): %1 is the highest.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo (%1–%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy %1, tempo %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SongFolder</name>
    <message>
        <source>Reading the song folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was removed or renamed by another program. It stays here; Save writes it again.</source>
        <extracomment>%1 is the setlist&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program and could not be read again. %2</source>
        <extracomment>%1 is the setlist&apos;s name, %2 why its file could not be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program and is shown as it is now.</source>
        <extracomment>%1 is the setlist&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program. Reload shows their version instead of your changes; Keep mine keeps yours, and Save then writes over theirs.</source>
        <extracomment>%1 is the setlist&apos;s name. Reload and Keep mine are the buttons beside this text.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload</source>
        <extracomment>Buttons of the notice that another program changed the setlist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Reading the song folder… %L1 of %Ln file(s)</source>
        <extracomment>%L1 is how many of the files were read so far.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SongPane</name>
    <message>
        <source>Song</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” names no song of this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song file for “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <extracomment>The song pane, when the song&apos;s file could not be read: %1 its name, %2 why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Song: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SongSide</name>
    <message>
        <source>Choose which songs to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--- add songs with right-click, RETURN or doubleclick ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs shown: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song matches “%1”.

Escape in the search field clears the search.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The song folder %1 cannot be found.

Check its path in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No songs in %1.

Songs are files ending in %2 directly in that folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.txt, .cho, .pro, .chopro, .chordpro or .crd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.txt, .cho, .pro or .chopro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files that could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>files without an extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No song folder is chosen yet.

Open the menu at the top left, choose Settings and add your song folder with &quot;Add new...&quot; (or give &quot;%1&quot; a path). Its songs show here when you go back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln file(s) of the folder could not be read (details)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It holds %Ln ChordPro file(s) ending in .chordpro or .crd: turn on &quot;Read ChordPro files in full&quot; in Settings to read them.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It holds %Ln file(s) of other kinds (such as %1), which are not songs.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Add to list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Stage</name>
    <message>
        <source>End of the set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: %1</source>
        <extracomment>What comes after the entry on stage; %1 names a song (with its key), a section or an instruction.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key %1</source>
        <extracomment>%1 is the key the song is played in tonight, as &quot;A (+2)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 of %3</source>
        <extracomment>%1 is the section&apos;s title, %2 the time played in it, %3 its target.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+%1 behind</source>
        <extracomment>%1 is how long after its planned start the entry began, as &quot;+2:10&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ahead</source>
        <extracomment>%1 is how long before its planned start the entry began.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StageKeys</name>
    <message>
        <source> pt</source>
        <extracomment>A size of text in points, as &quot;18 pt&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smallest text on stage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Largest text on stage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Song text from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the smallest and the largest size: &quot;Song text from 18 pt to 40 pt&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click and press the key your pedal sends; besides the usual keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pedal key forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pedal key back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pedal forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pedal back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StageView</name>
    <message>
        <source>Playing a setlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stage — %1 — Quillory</source>
        <extracomment>The stage view&apos;s window title; %1 says where the set stands.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to song %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <extracomment>The page of a song on stage, as &quot;Page 2 of 3&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n song(s), %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Target %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Open the menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwoButtonDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
