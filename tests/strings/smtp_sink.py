# A small SMTP server for the e-mail sender's tests: listens on 127.0.0.1 on a free port,
# writes the port into the file "port" of that folder, and writes a summary of every mail it receives into the folder given as
# argument (mail-<n>.txt: envelope, decoded header fields, attachments, then the body).
# Runs until its standard input closes.
import email
import email.header
import email.policy
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller

folder = sys.argv[1]
count = 0
lock = threading.Lock()


def decoded(value):
    return str(email.header.make_header(email.header.decode_header(value or "")))


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        with lock:
            count += 1
            n = count
        msg = email.message_from_bytes(envelope.original_content)
        lines = ["ENVFROM " + envelope.mail_from, "RCPT " + ",".join(envelope.rcpt_tos),
                 "FROM " + decoded(msg["From"]), "TO " + decoded(msg["To"]),
                 "SUBJECT " + decoded(msg["Subject"])]
        body = ""
        for part in msg.walk():
            if part.is_multipart():
                continue
            data = part.get_payload(decode=True) or b""
            if part.get_filename():
                lines.append("ATTACH %s %d %s" % (decoded(part.get_filename()), len(data), data.hex()))
            else:
                body += data.decode("cp1252")
        lines.append("BODY")
        base = os.path.join(folder, "mail-%d" % n)
        with open(base + ".tmp", "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n" + body.replace("\r\n", "\n"))
        os.rename(base + ".tmp", base + ".txt")
        return "250 OK"


s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
c = Controller(Handler(), hostname="127.0.0.1", port=port)
c.start()
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
sys.stdin.read()
c.stop()
