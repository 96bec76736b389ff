#!/usr/bin/env python3
"""Synthetic but realistic feed corpus generator (stdlib only, deterministic).

Usage: make_feed_corpus.py OUTDIR [--sizes 10,100,...] [--small 500] [--no-nasty]

Writes:
  OUTDIR/rss_<N>.xml, OUTDIR/atom_<N>.xml   N items/entries each (default sizes
                                            10,100,1000,2000,5000,20000; the
                                            20000-item RSS file is ~20 MB)
  OUTDIR/small/f<NNN>.xml                   500 feeds x 20 items (every 5th is Atom)
  OUTDIR/nasty/*.xml                        hostile / broken inputs (see NASTY below)
  OUTDIR/MANIFEST.tsv                       name, bytes, items, format, note

Every item has a title (sometimes with non-ASCII text and entities), a link,
a guid/id, an author, categories, an HTML description containing <p>, <a>,
<img>, HTML entities such as &eacute; and &#8217; (escaped as &amp;eacute; in
entity-escaped bodies, literal inside CDATA bodies), and an RFC 822 pubDate
with a mix of numeric and named zones.  ~1 in 5 items carries an audio/mpeg
enclosure with a length.  Atom entries use RFC 3339 dates, type="html" or
type="xhtml" content and rel="enclosure" links.
"""
import argparse
import os
import random
import sys

SEED = 20240611

WORDS = ("the of and to in is that for on with as by at from it this be are "
         "was an or new city council report market data open source release "
         "update security patch kernel library parser feed reader podcast "
         "episode interview weather storm river bridge election budget school "
         "music festival film review science climate energy battery solar "
         "network protocol server client cache thread memory benchmark python "
         "rust compiler linux debian ubuntu fedora browser privacy policy "
         "court ruling health hospital vaccine study research university "
         "football match season coach transfer league museum exhibition").split()
# non-ASCII words (UTF-8 in the output)
INTL = ["café", "naïve", "résumé", "Zürich", "São Paulo", "Ångström", "façade",
        "crème brûlée", "Düsseldorf", "Kraków", "Ελλάδα", "Москва", "東京",
        "niño", "smörgåsbord", "œuvre", "€42", "–", "…"]
# HTML named entities as they appear in HTML text (not XML-predefined)
HTML_ENTS = ["&eacute;", "&egrave;", "&uuml;", "&ntilde;", "&nbsp;", "&mdash;",
             "&hellip;", "&copy;", "&laquo;", "&raquo;", "&euro;"]
NUM_ENTS = ["&#8217;", "&#8220;", "&#8221;", "&#8211;", "&#x2014;", "&#233;"]
ZONES = ["GMT", "GMT", "+0000", "UT", "EST", "EDT", "CST", "CDT", "MST", "PDT",
         "PST", "-0500", "-0400", "+0100", "+0200", "+0530", "+0900", "+1000",
         "-0330", "Z"]
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
          "Nov", "Dec"]
AUTHORS = ["Jane Doe", "John Smith", "María José García", "Łukasz Nowak",
           "Chloé Martin", "田中太郎", "O'Brien, Pat", "A. N. Other"]
CATS = ["World", "Tech", "Science", "Sport", "Culture", "Local", "Opinion",
        "Podcasts", "Business & Economy"]


def xesc(s):
    """Escape text for XML character data / attribute values."""
    return (s.replace("&", "&amp;").replace("<", "&lt;")
             .replace(">", "&gt;").replace('"', "&quot;"))


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def words(self, lo, hi):
        r = self.r
        n = r.randint(lo, hi)
        out = []
        for _ in range(n):
            x = r.random()
            if x < 0.04:
                out.append(r.choice(INTL))
            else:
                out.append(r.choice(WORDS))
        return " ".join(out)

    def slug(self):
        return "-".join(self.r.choice(WORDS) for _ in range(self.r.randint(3, 6)))

    def title(self, i):
        r = self.r
        t = self.words(4, 11).capitalize()
        x = r.random()
        if x < 0.15:
            t += " & " + self.words(1, 3)          # becomes &amp; in XML
        elif x < 0.25:
            t = "\u201c" + t + "\u201d"             # curly quotes as UTF-8
        elif x < 0.30:
            t += " <b>live</b>"                     # markup-looking title
        return t + " #%d" % i

    def rfc822(self):
        r = self.r
        y = r.randint(2019, 2025)
        mo = r.randint(1, 12)
        d = r.randint(1, 28)
        hh, mm, ss = r.randint(0, 23), r.randint(0, 59), r.randint(0, 59)
        z = r.choice(ZONES)
        import datetime
        wd = DAYS[datetime.date(y, mo, d).weekday()]
        x = r.random()
        if x < 0.03:      # no day-of-week (allowed by RFC 822)
            return "%02d %s %d %02d:%02d:%02d %s" % (d, MONTHS[mo - 1], y, hh, mm, ss, z)
        if x < 0.05:      # single-digit day, no seconds
            return "%s, %d %s %d %02d:%02d %s" % (wd, d, MONTHS[mo - 1], y, hh, mm, z)
        return "%s, %02d %s %d %02d:%02d:%02d %s" % (wd, d, MONTHS[mo - 1], y, hh, mm, ss, z)

    def rfc3339(self):
        r = self.r
        y = r.randint(2019, 2025)
        mo, d = r.randint(1, 12), r.randint(1, 28)
        hh, mm, ss = r.randint(0, 23), r.randint(0, 59), r.randint(0, 59)
        z = r.choice(["Z", "Z", "+00:00", "-05:00", "+01:00", "+05:30", "+09:00"])
        frac = ".%03d" % r.randint(0, 999) if r.random() < 0.3 else ""
        return "%04d-%02d-%02dT%02d:%02d:%02d%s%s" % (y, mo, d, hh, mm, ss, frac, z)

    def html(self, host, i):
        """HTML fragment (unescaped) with <p>, <a>, <img> and HTML entities."""
        r = self.r
        paras = []
        npara = r.randint(2, 4)
        for p in range(npara):
            s = self.words(10, 25)
            # sprinkle HTML-level entities
            s = s.replace(" is ", " it&#8217;s ", 1)
            if r.random() < 0.6:
                s += " caf&eacute; " + r.choice(HTML_ENTS) + " " + r.choice(NUM_ENTS)
            if p == 0 and r.random() < 0.7:
                s += ' <a href="https://%s/2024/%05d/more?ref=rss&amp;utm=feed">read more</a>' % (host, i)
            if p == 1 and r.random() < 0.5:
                s = ('<img src="https://img.%s/%05d.jpg" alt="photo %d" width="640" height="360" /> '
                     % (host, i, i)) + s
            if r.random() < 0.2:
                s += " <em>" + self.words(2, 4) + "</em>"
            if r.random() < 0.1:
                s += " 5 &lt; 7 &amp;&amp; 3 &gt; 2"
            paras.append("<p>" + s + "</p>")
        return "\n".join(paras)

    def enclosure(self, host, i):
        r = self.r
        if r.random() < 0.2:
            return ("https://cdn.%s/audio/ep%05d.mp3" % (host, i),
                    r.randint(3_000_000, 120_000_000))
        return None


def rss_feed(g, n, host, title, out):
    w = out.write
    w('<?xml version="1.0" encoding="UTF-8"?>\n')
    w('<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/" '
      'xmlns:content="http://purl.org/rss/1.0/modules/content/" '
      'xmlns:atom="http://www.w3.org/2005/Atom">\n<channel>\n')
    w('<title>%s</title>\n<link>https://%s/</link>\n' % (xesc(title), host))
    w('<description>%s</description>\n' % xesc("Synthetic feed for " + host + " \u2014 caf\u00e9 edition"))
    w('<language>en-us</language>\n<generator>gen_corpus.py</generator>\n')
    w('<atom:link href="https://%s/feed.xml" rel="self" type="application/rss+xml"/>\n' % host)
    w('<lastBuildDate>%s</lastBuildDate>\n<ttl>60</ttl>\n' % g.rfc822())
    w('<image><url>https://%s/logo.png</url><title>%s</title><link>https://%s/</link></image>\n'
      % (host, xesc(title), host))
    for i in range(n):
        r = g.r
        link = "https://%s/%d/%02d/%s-%d.html" % (host, r.randint(2019, 2025), r.randint(1, 12),
                                                 g.slug(), i)
        w("<item>\n<title>%s</title>\n<link>%s</link>\n" % (xesc(g.title(i)), xesc(link)))
        if r.random() < 0.5:
            w('<guid isPermaLink="true">%s</guid>\n' % xesc(link))
        else:
            w('<guid isPermaLink="false">urn:uuid:%08x-%04x-4%03x-a%03x-%012x</guid>\n'
              % (r.getrandbits(32), r.getrandbits(16), r.getrandbits(12), r.getrandbits(12), r.getrandbits(48)))
        w("<pubDate>%s</pubDate>\n" % g.rfc822())
        w("<dc:creator>%s</dc:creator>\n" % xesc(r.choice(AUTHORS)))
        for c in r.sample(CATS, r.randint(0, 2)):
            w("<category>%s</category>\n" % xesc(c))
        body = g.html(host, i)
        if r.random() < 0.3 and "]]>" not in body:
            w("<description><![CDATA[%s]]></description>\n" % body)
        else:
            w("<description>%s</description>\n" % xesc(body))
        enc = g.enclosure(host, i)
        if enc:
            w('<enclosure url="%s" length="%d" type="audio/mpeg"/>\n' % (xesc(enc[0]), enc[1]))
        w("</item>\n")
    w("</channel>\n</rss>\n")


def atom_feed(g, n, host, title, out):
    w = out.write
    w('<?xml version="1.0" encoding="utf-8"?>\n')
    w('<feed xmlns="http://www.w3.org/2005/Atom" xml:lang="en">\n')
    w('<title type="text">%s</title>\n' % xesc(title))
    w('<subtitle type="html">%s</subtitle>\n' % xesc("<em>Synthetic</em> feed &mdash; " + host))
    w('<link rel="alternate" type="text/html" href="https://%s/"/>\n' % host)
    w('<link rel="self" type="application/atom+xml" href="https://%s/atom.xml"/>\n' % host)
    w('<id>tag:%s,2024:feed</id>\n<updated>%s</updated>\n' % (host, g.rfc3339()))
    w('<generator uri="https://example.invalid/" version="1.0">gen_corpus.py</generator>\n')
    for i in range(n):
        r = g.r
        link = "https://%s/posts/%d/%s-%d" % (host, r.randint(2019, 2025),
                                             g.slug(), i)
        w("<entry>\n")
        if r.random() < 0.3:
            w('<title type="html">%s</title>\n' % xesc(xesc(g.title(i))))
        else:
            w('<title>%s</title>\n' % xesc(g.title(i)))
        w('<link rel="alternate" type="text/html" href="%s"/>\n' % xesc(link))
        w("<id>tag:%s,2024:entry-%d</id>\n" % (host, i))
        w("<published>%s</published>\n<updated>%s</updated>\n" % (g.rfc3339(), g.rfc3339()))
        w("<author><name>%s</name></author>\n" % xesc(r.choice(AUTHORS)))
        for c in r.sample(CATS, r.randint(0, 2)):
            w('<category term="%s"/>\n' % xesc(c))
        body = g.html(host, i)
        x = r.random()
        if x < 0.15:
            # xhtml content: must be well-formed XML, so resolve HTML entities to characters
            xb = (body.replace("&eacute;", "\u00e9").replace("&#8217;", "\u2019"))
            for e in HTML_ENTS:
                xb = xb.replace(e, "\u00a0")
            xb = xb.replace("&#8220;", "\u201c").replace("&#8221;", "\u201d").replace("&#8211;", "\u2013")
            xb = xb.replace("&#x2014;", "\u2014").replace("&#233;", "\u00e9")
            xb = xb.replace('" />', '"/>')
            w('<content type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml">%s</div></content>\n' % xb)
        elif x < 0.6:
            w('<summary type="html">%s</summary>\n' % xesc(body.split("</p>")[0] + "</p>"))
            w('<content type="html">%s</content>\n' % xesc(body))
        else:
            w('<content type="html"><![CDATA[%s]]></content>\n' % body)
        enc = g.enclosure(host, i)
        if enc:
            w('<link rel="enclosure" type="audio/mpeg" length="%d" href="%s"/>\n' % (enc[1], xesc(enc[0])))
        w("</entry>\n")
    w("</feed>\n")


def write_feed(path, kind, n, seed, host, title):
    g = Gen(seed)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        (rss_feed if kind == "rss" else atom_feed)(g, n, host, title, f)


def nasty(outdir, manifest):
    d = os.path.join(outdir, "nasty")
    os.makedirs(d, exist_ok=True)

    # 1. windows-1252 declared and encoded (0x80 euro, 0x92 right quote, 0x93/0x94 quotes, 0xE9 e-acute)
    g = Gen(SEED + 1)
    import io
    buf = io.StringIO()
    rss_feed(g, 50, "cp1252.example.org", "Caf\u00e9 \u201cW1252\u201d \u20ac news", buf)
    txt = buf.getvalue().replace('encoding="UTF-8"', 'encoding="windows-1252"')
    # keep only characters cp1252 can carry, substituting the rest
    data = txt.encode("cp1252", errors="replace")
    p = os.path.join(d, "cp1252.xml")
    open(p, "wb").write(data)
    manifest.append((p, 50, "rss", "declared+encoded windows-1252 (0x80/0x92/0x93/0x94/0xE9 bytes)"))

    # 2. UTF-16LE with BOM
    g = Gen(SEED + 2)
    buf = io.StringIO()
    rss_feed(g, 50, "utf16.example.org", "UTF-16 \u6771\u4eac feed", buf)
    txt = buf.getvalue().replace('encoding="UTF-8"', 'encoding="UTF-16"')
    p = os.path.join(d, "utf16_bom.xml")
    open(p, "wb").write(b"\xff\xfe" + txt.encode("utf-16-le"))
    manifest.append((p, 50, "rss", "UTF-16LE with BOM, encoding=\"UTF-16\""))

    # 3. truncated: a 1000-item RSS cut in the middle of a start tag at ~60%
    g = Gen(SEED + 3)
    buf = io.StringIO()
    rss_feed(g, 1000, "trunc.example.org", "Truncated feed", buf)
    b = buf.getvalue().encode("utf-8")
    cut = b.find(b"<item>", int(len(b) * 0.6))
    cut = b.find(b"<enclosure", cut)
    if cut < 0:
        cut = b.find(b"<description>", int(len(b) * 0.6)) + 40
    else:
        cut += 25
    p = os.path.join(d, "truncated.xml")
    open(p, "wb").write(b[:cut])
    manifest.append((p, -1, "rss", "1000-item feed cut mid-element at ~60%% (byte %d)" % cut))

    # 4. billion laughs (internal entity expansion, 10^9 x 'lol' = 3 GB if expanded)
    ents = ['<!ENTITY lol "lol">']
    for k in range(1, 10):
        ents.append('<!ENTITY lol%d "%s">' % (k, ("&lol%s;" % ("" if k == 1 else k - 1)) * 10))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE rss [\n %s\n]>\n'
           '<rss version="2.0"><channel><title>Laughs</title><link>https://lol.example.org/</link>'
           '<description>billion laughs</description>\n'
           '<item><title>&lol9;</title><link>https://lol.example.org/1</link>'
           '<guid>lol-1</guid><description>&lol9;</description></item>\n'
           '</channel></rss>\n') % "\n ".join(ents)
    p = os.path.join(d, "billion_laughs.xml")
    open(p, "w").write(doc)
    manifest.append((p, 1, "rss", "DTD internal entities lol..lol9, &lol9; in title+description"))

    # 5. 50 MB single description (entity-escaped HTML, one item)
    p = os.path.join(d, "huge_desc_50mb.xml")
    g = Gen(SEED + 5)
    target = 50_000_000
    with open(p, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel>'
                '<title>Huge description</title><link>https://huge.example.org/</link>'
                '<description>one item, 50 MB description</description>\n'
                '<item><title>The huge one</title><link>https://huge.example.org/1</link>'
                '<guid>huge-1</guid><pubDate>Tue, 11 Jun 2024 10:00:00 +0200</pubDate><description>')
        chunk = xesc("\n".join(g.html("huge.example.org", k) for k in range(200)))
        written = 0
        while written < target:
            piece = chunk[: target - written]
            # do not cut an entity in half
            amp = piece.rfind("&")
            if amp > len(piece) - 12 and ";" not in piece[amp:]:
                piece = piece[:amp]
            if not piece:
                break
            f.write(piece)
            written += len(piece.encode("utf-8"))
        f.write("</description></item>\n</channel></rss>\n")
    manifest.append((p, 1, "rss", "one item whose escaped description is ~50 MB"))

    # 6. (extra) HTML named entity used raw in XML (undeclared entity: not well-formed; common in the wild)
    g = Gen(SEED + 6)
    buf = io.StringIO()
    rss_feed(g, 20, "ent.example.org", "Undeclared entity feed", buf)
    txt = buf.getvalue().replace("<title>", "<title>Caf&eacute;&nbsp;", 3)
    p = os.path.join(d, "undeclared_entity.xml")
    open(p, "w", encoding="utf-8").write(txt)
    manifest.append((p, 20, "rss", "&eacute;/&nbsp; used raw in XML titles (undeclared entity)"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--sizes", default="10,100,1000,2000,5000,20000")
    ap.add_argument("--small", type=int, default=500)
    ap.add_argument("--small-items", type=int, default=20)
    ap.add_argument("--no-nasty", action="store_true")
    a = ap.parse_args()
    os.makedirs(a.outdir, exist_ok=True)
    manifest = []
    for n in [int(x) for x in a.sizes.split(",")]:
        for kind in ("rss", "atom"):
            p = os.path.join(a.outdir, "%s_%d.xml" % (kind, n))
            write_feed(p, kind, n, SEED + n + (0 if kind == "rss" else 7),
                       "%s%d.example.org" % (kind, n), "%s feed with %d items" % (kind.upper(), n))
            manifest.append((p, n, kind, ""))
    sd = os.path.join(a.outdir, "small")
    os.makedirs(sd, exist_ok=True)
    for k in range(a.small):
        kind = "atom" if k % 5 == 4 else "rss"
        p = os.path.join(sd, "f%03d.xml" % k)
        write_feed(p, kind, a.small_items, SEED + 100000 + k, "site%03d.example.org" % k,
                   "Small %s feed %03d" % (kind, k))
        manifest.append((p, a.small_items, kind, "refresh set"))
    if not a.no_nasty:
        nasty(a.outdir, manifest)
    with open(os.path.join(a.outdir, "MANIFEST.tsv"), "w") as m:
        m.write("path\tbytes\titems\tformat\tnote\n")
        for p, n, kind, note in manifest:
            m.write("%s\t%d\t%d\t%s\t%s\n" % (os.path.relpath(p, a.outdir), os.path.getsize(p), n, kind, note))
    print("wrote %d files under %s" % (len(manifest), a.outdir))


if __name__ == "__main__":
    main()
