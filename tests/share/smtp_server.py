#!/usr/bin/python3
"""A loopback SMTP server for the sharing tests, on Debian's aiosmtpd.

    smtp_server.py DIRECTORY [--refuse-sender]

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output. Every
message it takes is kept in DIRECTORY as N.eml (the bytes of the DATA command as received) with
N.envelope beside it (the MAIL FROM address, then one RCPT TO address a line). With
--refuse-sender it answers MAIL FROM with 550. Runs until it is terminated.
"""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Handler:
    def __init__(self, directory, refuse_sender):
        self.directory = directory
        self.refuse_sender = refuse_sender
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.refuse_sender:
            return "550 5.7.1 Sender address rejected"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.directory, str(self.count))
        with open(base + ".envelope.tmp", "w", encoding="utf-8") as envelope_file:
            envelope_file.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        with open(base + ".eml.tmp", "wb") as message_file:
            message_file.write(envelope.original_content)
        os.rename(base + ".envelope.tmp", base + ".envelope")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted for delivery"


async def serve(directory, refuse_sender):
    handler = Handler(directory, refuse_sender)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(handler, hostname="loopback.test"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--refuse-sender"):
        print(__doc__, file=sys.stderr)
        return 2
    asyncio.run(serve(sys.argv[1], len(sys.argv) == 3))
    return 0


if __name__ == "__main__":
    sys.exit(main())
