#!/usr/bin/env python3
"""A small web site on loopback for the screenshots: a handful of feeds whose stories are spread
over the age groups of the headline list, a picture for some stories, a podcast, a weather
service's forecasts ("/GetXml.aspx"), and a favicon per host
(127.0.0.1, 127.0.0.2, ... are all loopback, so each channel can have a host and icon of its own).

Usage: screenshot_site.py PORT   (prints "ready" once it listens)

Favicons are asked for at the feed host's port 80, whatever the feed's port, so the site listens
there too when it may; otherwise the channels keep the default icon.
"""
import io
import random
import struct
import sys
import threading
import time
import zlib
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# name: (title, description, host number, icon colour, story count)
FEEDS = {
    "world": ("World Report", "News from every continent", 1, (200, 60, 50), 40),
    "city": ("City Desk", "What happens in town", 2, (60, 120, 210), 25),
    "space": ("Orbit Weekly", "Rockets, planets and telescopes", 3, (240, 180, 40), 18),
    "lab": ("Lab Notes", "Research explained", 4, (70, 170, 90), 12),
    "code": ("Compiler Times", "Programming languages and tools", 5, (150, 80, 200), 30),
    "gadgets": ("Gadget Bench", "Reviews of things with batteries", 6, (230, 110, 30), 22),
    "talk": ("Evening Talk", "A podcast about the day", 7, (40, 170, 180), 8),
}

WORDS = ("market council river station harvest library festival bridge election orchestra "
         "museum satellite vaccine glacier tunnel stadium harbour parliament engine forest "
         "archive laboratory telescope compiler battery monsoon frontier highway").split()


def story_title(rng):
    words = rng.sample(WORDS, rng.randint(3, 6))
    return " ".join(words).capitalize() + rng.choice(["", " announced", " reopens", " in focus"])


def story_text(rng):
    sentences = []
    for _ in range(rng.randint(4, 9)):
        words = [rng.choice(WORDS) for _ in range(rng.randint(6, 14))]
        sentences.append(" ".join(words).capitalize() + ".")
    return " ".join(sentences)


def make_feed(name, port):
    title, description, host, _, count = FEEDS[name]
    rng = random.Random(name)
    now = time.time()
    base = f"http://127.0.0.{host}:{port}"
    items = []
    for index in range(count):
        # Spread the stories from a few minutes ago to a couple of months back.
        age = (index ** 1.7) * 3600 * 2 + rng.randint(0, 3000)
        picture = f"<enclosure url=\"{base}/pictures/{name}{index}.png\" type=\"image/png\" length=\"0\"/>" \
            if index % 3 == 0 else ""
        audio = f"<enclosure url=\"{base}/audio/{name}{index}.wav\" type=\"audio/wav\" length=\"0\"/>" \
            if name == "talk" else ""
        items.append(
            f"<item><title>{story_title(rng)}</title><link>{base}/stories/{name}/{index}</link>"
            f"<description>{story_text(rng)}</description><pubDate>{formatdate(now - age)}</pubDate>"
            f"<guid>{base}/stories/{name}/{index}</guid>{picture}{audio}</item>")
    return (f"<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
            f"<title>{title}</title><link>{base}/</link><description>{description}</description>"
            + "".join(items) + "</channel></rss>").encode()


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def icon(colour):
    """A 16x16 icon file holding a 32-bit bitmap: a coloured disc with a light ring."""
    size = 16
    pixels = io.BytesIO()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
            if d < 5.5:
                b, g, r = colour[2], colour[1], colour[0]
            elif d < 7.5:
                b, g, r = 240, 240, 240
            else:
                b, g, r = 0, 0, 0  # black is transparent in a 32-bit icon
            pixels.write(bytes((b, g, r, 255)))
    mask = b"\0" * (4 * size)
    bitmap = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0) + pixels.getvalue() + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(bitmap), 22) + bitmap


def picture(name):
    rng = random.Random(name)
    top = [rng.randint(40, 200) for _ in range(3)]
    bottom = [rng.randint(40, 200) for _ in range(3)]

    def pixel(x, y):
        t = y / 179
        return [int(a + (b - a) * t) for a, b in zip(top, bottom)]

    return png(320, 180, pixel)


def wav(seconds=60, rate=8000):
    samples = bytes(128 + int(60 * ((i // 20) % 2 * 2 - 1)) for i in range(seconds * rate))
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(samples)) + samples)


def forecast():
    """A weather answer for today and the next days, each with a day and a night forecast."""
    days = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
    today = time.localtime().tm_wday
    conditions = [("Partly Cloudy", 7, 64), ("Thunderstorms", 23, 93), ("Sunny", 2, 64), ("Showers", 93, 93)]
    parts = []
    for offset, (prediction, day_icon, night_icon) in enumerate(conditions):
        name = days[(today + offset) % 7]
        high, low = 78 + 3 * offset, 58 + 2 * offset
        parts.append(
            f"<aws:forecast><aws:title>{name}</aws:title><aws:short-title>{prediction}</aws:short-title>"
            f"<aws:image dayornight=\"0\" icon=\"cond{day_icon:03d}.gif\"/>"
            f"<aws:prediction>{prediction} through the day.</aws:prediction>"
            f"<aws:high units=\"&amp;deg;F\">{high}</aws:high><aws:low units=\"&amp;deg;F\">{low}</aws:low>"
            f"</aws:forecast><aws:forecast><aws:title>{name} Night</aws:title>"
            f"<aws:short-title>Clear</aws:short-title><aws:image dayornight=\"1\" icon=\"cond{night_icon:03d}.gif\"/>"
            f"<aws:prediction>Clear and calm.</aws:prediction><aws:high units=\"&amp;deg;F\">9999</aws:high>"
            f"<aws:low units=\"&amp;deg;F\">{low}</aws:low></aws:forecast>")
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><aws:weather xmlns:aws=\"http://www.aws.com/aws\">"
            "<aws:forecasts type=\"Detailed\"><aws:location><aws:city>Springfield</aws:city>"
            "<aws:state>IL</aws:state></aws:location>" + "".join(parts) + "</aws:forecasts></aws:weather>").encode()


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        port = self.server.server_address[1]
        path = self.path.split("?")[0]
        host = self.headers.get("Host", "127.0.0.1").split(":")[0]
        body, kind = None, "application/octet-stream"
        if path.startswith("/feeds/") and path.endswith(".xml") and path[7:-4] in FEEDS:
            body, kind = make_feed(path[7:-4], port), "application/rss+xml"
        elif path == "/favicon.ico":
            number = int(host.rsplit(".", 1)[-1]) if host.startswith("127.") else 1
            colour = next((feed[3] for feed in FEEDS.values() if feed[2] == number), (128, 128, 128))
            body, kind = icon(colour), "image/x-icon"
        elif path.startswith("/pictures/"):
            body, kind = picture(path), "image/png"
        elif path == "/GetXml.aspx":
            body, kind = forecast(), "text/xml"
        elif path.startswith("/audio/"):
            body, kind = wav(), "audio/wav"
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    server = ThreadingHTTPServer(("0.0.0.0", int(sys.argv[1])), Handler)
    try:
        icons = ThreadingHTTPServer(("0.0.0.0", 80), Handler)
        threading.Thread(target=icons.serve_forever, daemon=True).start()
    except OSError as error:
        print(f"favicons: cannot listen on port 80 ({error}); the default icons will show", file=sys.stderr)
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
