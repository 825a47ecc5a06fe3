#!/usr/bin/env python3
"""Switch files that use only part of the hub from "QGlobalData.h" to the
smaller headers. Run from the repository root; prints what it changed.
A file is switched only when every hub name it uses belongs to the small
headers and no other use of the class name is left; check by building."""
import re, subprocess, sys

def names_in(path, pattern):
    return set(re.findall(pattern, open(path).read()))

SIG = names_in('src/QGlobalDataSignals.h', r'void (sig\w+|ScreenMod_\w+)\(')
GROUPS = {
    'QGlobalDataSignals': SIG,
    'QGlobalDataProcess': {'AppHandleExit', 'Delay2ExitApp', 'Delay2CheckUpdate', 'GetCurStartMeetingScope',
                           'm_pAppManager', 'm_pIPCThread', 'm_bExitAPP'},
    'QGlobalDataScreen': {'GetCurAvailableRect', 'GetCurDesktopRect', 'IsIn4KScreen', 'SetWidgetInScreenCenter',
                          'SetCurScreen', 'getDisplayTextByWidth', 'mkMutiDir'},
    'QGlobalDataNames': {'getShortName', 'FindChinesePinYin'},
}
OWNER = {n: g for g, ns in GROUPS.items() for n in ns}
# Names declared by QGlobalData.h itself besides the groups: a file using one keeps the whole hub.
full_hdr = open('src/QGlobalData.h').read()
HUB_ONLY = set(re.findall(r'\b(m_\w+|s_\w+)\b', full_hdr)) | set(
    re.findall(r'^\s+(?:static\s+)?[\w:<>,*& ]+?\b(\w+)\(', full_hdr, re.M))
HUB_ONLY |= {'TileMapView', 'AttendeeSnapshot', 'stQosStatistic', 'STR_AI_SUMMARY_TOO_LITTLE', 'STR_AI_SUMMARY_FAILED'}
HUB_ONLY -= set(OWNER) | {'Instance', 'QGlobalData', 'Q_DISABLE_COPY', 'get', 'm_lock', 'm_pMap'}
EXTRA_HEADERS = {
    'HubFont.h': names_in('src/HubFont.h', r'\b(\w+)\('),
    'HubNameInitials.h': names_in('src/HubNameInitials.h', r'\b(\w+)\('),
    'HubToasts.h': {'g_vecToast'},
}
INCLUDE = re.compile(r'^#include "QGlobalData\.h"\n', re.M)

def strip_comments(text):
    return re.sub(r'//[^\n]*|/\*.*?\*/', '', text, flags=re.S)

def switch(path):
    text = open(path).read()
    if not INCLUDE.search(text):
        return None
    code = strip_comments(text)
    words = set(re.findall(r'\b\w+\b', code))
    if words & HUB_ONLY:
        return None
    used = {OWNER[w] for w in words if w in OWNER}
    # Every QGlobalData::Instance() followed by a member goes to the member's group;
    # a bare one (a sender, a reference) is the signals' group.
    def instance(m):
        member = m.group(2)
        group = OWNER.get(member) if member else 'QGlobalDataSignals'
        # Only the signals' and the process part's classes have an Instance().
        if group not in ('QGlobalDataSignals', 'QGlobalDataProcess'):
            raise ValueError(member)
        used.add(group)
        return group + '::Instance()' + m.group(1)
    # A local name for the hub (QGlobalData& hub = QGlobalData::Instance(), or a
    # parameter) takes the class of what is used through it, when that is one class.
    new = text
    for var in sorted(set(re.findall(r'\bQGlobalData\s*[&*]\s*(\w+)', code))):
        members = set(re.findall(r'\b%s\s*(?:\.|->)\s*(\w+)' % var, code))
        groups = {OWNER.get(m) for m in members}
        if re.search(r'\b%s\b(?!\s*(?:\.|->|=|\())' % var, re.sub(r'\bQGlobalData\s*[&*]\s*%s\b' % var, '', code)):
            groups.add('QGlobalDataSignals')   # handed on as an object: a sender
        if len(groups) != 1 or not groups <= {'QGlobalDataSignals', 'QGlobalDataProcess'}:
            return None
        group = groups.pop()
        used.add(group)
        new = re.sub(r'\bQGlobalData(\s*&\s*%s\s*=\s*)QGlobalData::Instance\(\)' % var, group + r'\1' + group + '::Instance()', new)
        new = re.sub(r'\bQGlobalData(\s*\*\s*%s\s*=\s*&)QGlobalData::Instance\(\)' % var, group + r'\1' + group + '::Instance()', new)
        new = re.sub(r'\bQGlobalData(\s*[&*]\s*%s\b)' % var, group + r'\1', new)
    try:
        new = re.sub(r'\bQGlobalData::Instance\(\)(\s*(?:\.|->)?\s*(\w+)?)', instance, new)
    except ValueError:
        return None
    def qualified(m):
        group = OWNER.get(m.group(1))
        if group is None:
            raise ValueError(m.group(1))
        return group + '::' + m.group(1)
    try:
        new = re.sub(r'\bQGlobalData::(?!Instance\(\))(\w+)', qualified, new)
    except ValueError:
        return None
    body = INCLUDE.sub('', new, count=1)
    if re.search(r'\bQGlobalData\b', strip_comments(body)):
        return None
    if not used:
        used = set()
    headers = sorted(g + '.h' for g in used)
    for h, ns in EXTRA_HEADERS.items():
        if words & ns and ('"%s"' % h) not in text:
            headers.append(h)
    lines = ''.join('#include "%s"\n' % h for h in sorted(headers))
    new = INCLUDE.sub(lambda m: lines, new, count=1)
    open(path, 'w').write(new)
    return headers

files = subprocess.check_output(['git', 'grep', '-l', '#include "QGlobalData.h"', '--', 'src', 'tests', 'bench', 'fuzz'],
                                text=True).split()
for f in files:
    if re.match(r'src/QGlobalData[._]', f):
        continue
    r = switch(f)
    if r is not None:
        print(f, '->', ' '.join(r) or '(no hub use)')
