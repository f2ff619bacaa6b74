/*
 * Finds the MIME type for a file suffix in two stages. A table built on first use gives either a
 * fixed type or an empty mark, and the mark sends the question on to the system's MIME database.
 * Suffixes that are in neither list do not reach the database and get "text/html".
 */
#include "ui/mime_types.h"

#include <QHash>
#include <QMimeDatabase>

namespace {

// One type and the suffixes that share it. The row "cal mil" puts two entries with the same type
// into the table.
struct Row
{
    // Lower case and parted by exactly one space. split() keeps empty parts, so a double space
    // would enter the empty suffix into the table. In a list that spans several literals, each
    // line but the last has to end in a space, or "axs" and "bas" would merge into "axsbas".
    const char* suffixes;
    const char* type;
};

// These types do not depend on what is installed on the machine, as the database is not asked for
// them. A suffix should stand in one row only, because a later row replaces an earlier one.
constexpr Row fixedTypes[] = {
    {"bmp", "image/bmp"},
    {"cal mil", "image/x-cals"},
    {"cmx", "image/x-cmx"},
    {"cod", "image/cis-cod"},
    {"dcx", "image/x-dcx"},
    {"eri", "image/x-eri"},
    {"fh4 fh5 fhc", "image/x-freehand"},
    {"fif", "image/fif"},
    {"fpx", "image/x-fpx"},
    {"gif ifm", "image/gif"},
    {"ico", "image/x-icon"},
    {"ief", "image/ief"},
    {"ifs", "image/ifs"},
    {"j2k", "image/j2k"},
    {"jfif", "image/pipeg"},
    {"jpe jpeg jpg jpz", "image/jpeg"},
    {"nbmp", "image/nbmp"},
    {"pbm", "image/x-portable-bitmap"},
    {"pcx", "image/x-pcx"},
    {"pda", "image/x-pda"},
    {"pgm", "image/x-portable-graymap"},
    {"pict", "image/x-pict"},
    {"png pnz", "image/png"},
    {"pnm", "image/x-portable-anymap"},
    {"ppm", "image/x-portable-pixmap"},
    {"qti qtif", "image/x-quicktime"},
    {"ras", "image/x-cmu-raster"},
    {"rf", "image/vnd.rn-realflash"},
    {"rgb", "image/x-rgb"},
    {"rp", "image/vnd.rn-realpix"},
    {"si6", "image/si6"},
    {"si7", "image/vnd.stiwap.sis"},
    {"si9", "image/vnd.lgtwap.sis"},
    {"svf", "image/vnd"},
    {"svg", "image/svg+xml"},
    {"svh", "image/svh"},
    {"tif tiff", "image/tiff"},
    {"toy", "image/toy"},
    {"wbmp", "image/vnd.wap.wbmp"},
    {"wi", "image/wavelet"},
    {"wpng", "image/x-up-wpng"},
    {"xbm", "image/x-xbitmap"},
    {"xpm", "image/x-xpixmap"},
    {"xwd", "image/x-xwindowdump"},
    {"htm html hts dhtml stm", "text/html"},
    {"txt asc c cpp h log conf", "text/plain"},
    {"css", "text/css"},
    {"xml xsl", "text/xml"},
    {"js", "application/x-javascript"},
    {"json", "application/json"},
    {"pdf", "application/pdf"},
    {"rtf", "application/rtf"},
    {"doc", "application/msword"},
    {"dot", "application/x-dot"},
    {"xls xlt", "application/vnd.ms-excel"},
    {"ppt pps pot", "application/vnd.ms-powerpoint"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"zip", "application/zip"},
    {"rar", "application/x-rar-compressed"},
    {"mp3", "audio/x-mpeg"},
    {"mp4", "video/mp4"},
    {"avi", "video/x-msvideo"},
    {"mov", "video/quicktime"},
    {"wav", "audio/x-wav"},
    {"exe", "application/octet-stream"},
    {"dll", "application/x-msdownload"},
    {"apk", "application/vnd.android.package-archive"},
};

/// These take their types from the system's database.
constexpr char otherSuffixes[] =
    "323 3gp aab aam aas acx ai aif aifc aiff als amc ani asd asf asn asp asr asx au avb awb axs "
    "bas bcpio bin bld bld2 bpk bz2 cat ccn cco cdf cer cgi chat class clp co cpio cpt crd crl "
    "crt csh csm csml cur dcm dcr der dir dmg dms dvi dwf dwg dxf dxr ebk emb embl eps epub es "
    "esl etc etx evm evy flr flv fm fvi gau gca gdb gps gtar gz gzip hdf hdm hdml hlp hqx hta htc "
    "htt ice iii imy ins ips ipx isp it itz ivr jad jam jar java jnlp jwc kjx lak latex lcc lcl "
    "lcr lgh lha lml lmlpack logo lsf lsx lzh m13 m14 m15 m3u m3url m4a m4b m4p m4u m4v ma1 ma2 "
    "ma3 ma5 man map mbd mct mdb mdz me mel mht mhtml mi mid midi mif mio mmf mng mny moc mocha "
    "mod mof mol mop movie mp2 mpa mpc mpe mpeg mpg mpg4 mpga mpn mpp mps mpv2 mrl mrm ms msg mts "
    "mtx mtz mvb mzv nar nc ndb ndwn nif nmz npx nsnd nva nws oda ogg oom p10 p12 p7b p7c p7m p7r "
    "p7s pac pae pan pdb pfr pfx pko pm pma pmc pmd pml pmr pmw pqf pqi prc prf prop proxy ps "
    "ptlk pub pvx qcp qt r3t ra ram rc rdf rlf rm rmf rmi rmm rmvb rnx roff rpm rt rte rtg rtx rv "
    "rwc s3m s3z sca scd sct sdf sdp sea setpay setreg sgm sgml sh shar shtml shw sis sit skd skm "
    "skp skt slc smd smi smil smp smz snd spc spl spr sprite spt src sst stk stl sv4cpio sv4crc "
    "svr swf swfl t tad talk tar taz tbp tbt tcl tex texi texinfo tgz thm tki tkined toc tr trk "
    "trm tsi tsp tsv ttf ttz uls ult ulx ustar uu uue vcd vcf vdo vib viv vivo vmd vmf vmi vms "
    "vox vqe vqf vql vre vrml vrt vrw vts wax wcm wdb web wis wks wm wma wmd wmf wml wmlc wmls "
    "wmlsc wmlscript wmv wmx wmz wri wrl wrz ws wsc wv wvx wxl xaf xar xdm xdma xdw xht xhtm "
    "xhtml xla xlc xll xlm xlw xm xmz xof xpi xsit xul xyz yz1 z zac";

/// A suffix of the second kind has an empty type here.
QHash<QString, QString> makeTable()
{
    QHash<QString, QString> table;
    const auto add = [&](const Row& row) {
        for (const QString& suffix : QString(row.suffixes).split(' '))
            table.insert(suffix, row.type);
    };
    // The marked suffixes go in first, and insert() replaces an existing value. A suffix that
    // stood in both lists would therefore get its fixed type.
    add({otherSuffixes, ""});
    for (const Row& row : fixedTypes)
        add(row);
    return table;
}

} // namespace

// Three examples show the ways through: "png" has a fixed type and gives "image/png", "mp2" has an
// empty one and is looked up in the database, and a suffix in neither list gives "text/html". The
// lookup is case-sensitive, so "PNG" counts as not known and the caller has to convert it first.
QString mimeTypeOfSuffix(const QString& suffix)
{
    // The language lets just one thread build a local static while others wait. Afterwards the
    // table is only read, so callers need no lock; a change at run time would need one.
    static const QHash<QString, QString> table = makeTable();
    // The default applies only to a missing key. A marked suffix is found and returns its empty
    // type, which keeps the two cases apart.
    const QString type = table.value(suffix, "text/html");
    if (!type.isEmpty())
        return type;
    // MatchExtension judges by the name alone, so an invented file name is enough and nothing is
    // opened. If the system does not know a marked suffix, Qt answers with its default,
    // "application/octet-stream", and not with "text/html".
    return QMimeDatabase().mimeTypeForFile("file." + suffix, QMimeDatabase::MatchExtension).name();
}
