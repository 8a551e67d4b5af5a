<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LibraryCheck</name>
    <message numerus="yes">
        <source>%1, line %2: %3 begins %n song file name(s) and names %4 (the first by title), not %5</source>
        <translation>
            <numerusform>%1, line %2: %3 begins %n song file name and names %4 (the first by title), not %5</numerusform>
            <numerusform>%1, line %2: %3 begins %n song file names and names %4 (the first by title), not %5</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation>
            <numerusform>%n song</numerusform>
            <numerusform>%n songs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n setlist(s)</source>
        <translation>
            <numerusform>%n setlist</numerusform>
            <numerusform>%n setlists</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LibraryCheckPage</name>
    <message numerus="yes">
        <source>%n thing(s) to look at in %1 and %2. A click on one leads there.</source>
        <extracomment>%1 is how many songs, %2 how many setlists were checked (&quot;12 songs&quot;, &quot;1 setlist&quot;).</extracomment>
        <translation>
            <numerusform>%n thing to look at in %1 and %2. A click on it leads there.</numerusform>
            <numerusform>%n things to look at in %1 and %2. A click on one leads there.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PaperText</name>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation>
            <numerusform>%n song</numerusform>
            <numerusform>%n songs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RowsModel</name>
    <message numerus="yes">
        <source>Moved from %1 up %n semitone(s) in this setlist; the song file stays as it is</source>
        <extracomment>%1 is the song&apos;s key in its file (or &quot;its key&quot;); %n counts semitones.</extracomment>
        <translation>
            <numerusform>Moved from %1 up %n semitone in this setlist; the song file stays as it is</numerusform>
            <numerusform>Moved from %1 up %n semitones in this setlist; the song file stays as it is</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moved from %1 down %n semitone(s) in this setlist; the song file stays as it is</source>
        <extracomment>%1 is the song&apos;s key in its file (or &quot;its key&quot;); %n counts semitones.</extracomment>
        <translation>
            <numerusform>Moved from %1 down %n semitone in this setlist; the song file stays as it is</numerusform>
            <numerusform>Moved from %1 down %n semitones in this setlist; the song file stays as it is</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetlistActions</name>
    <message numerus="yes">
        <source>Add %n song(s)</source>
        <extracomment>An undo step: songs added to the setlist.</extracomment>
        <translation>
            <numerusform>Add %n song</numerusform>
            <numerusform>Add %n songs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n row(s)</source>
        <extracomment>An undo step: rows taken out of the setlist.</extracomment>
        <translation>
            <numerusform>Delete %n row</numerusform>
            <numerusform>Delete %n rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n row(s)</source>
        <extracomment>An undo step: rows moved in the setlist.</extracomment>
        <translation>
            <numerusform>Move %n row</numerusform>
            <numerusform>Move %n rows</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SongFolder</name>
    <message numerus="yes">
        <source>Reading the song folder… %L1 of %Ln file(s)</source>
        <extracomment>%L1 is how many of the files were read so far.</extracomment>
        <translation>
            <numerusform>Reading the song folder… %L1 of %Ln file</numerusform>
            <numerusform>Reading the song folder… %L1 of %Ln files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SongSide</name>
    <message numerus="yes">
        <source>%Ln file(s) of the folder could not be read (details)</source>
        <translation>
            <numerusform>%Ln file of the folder could not be read (details)</numerusform>
            <numerusform>%Ln files of the folder could not be read (details)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It holds %Ln ChordPro file(s) ending in .chordpro or .crd: turn on &quot;Read ChordPro files in full&quot; in Settings to read them.</source>
        <translation>
            <numerusform>It holds %Ln ChordPro file ending in .chordpro or .crd: turn on &quot;Read ChordPro files in full&quot; in Settings to read it.</numerusform>
            <numerusform>It holds %Ln ChordPro files ending in .chordpro or .crd: turn on &quot;Read ChordPro files in full&quot; in Settings to read them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It holds %Ln file(s) of other kinds (such as %1), which are not songs.</source>
        <translation>
            <numerusform>It holds %Ln file of another kind (such as %1), which is not a song.</numerusform>
            <numerusform>It holds %Ln files of other kinds (such as %1), which are not songs.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StageView</name>
    <message numerus="yes">
        <source>%n song(s), %1</source>
        <translation>
            <numerusform>%n song, %1</numerusform>
            <numerusform>%n songs, %1</numerusform>
        </translation>
    </message>
</context>
</TS>
